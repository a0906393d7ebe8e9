#pragma once
// The animation controller component: plays an AnimatorController on a rig of child objects
// (joints found by name under this object). Parameters are set by id (parameterId(name)) or
// by name; a parameter the controller does not have, or one of another type, is ignored and
// reads as false / 0. Evaluated once per frame in FramePhase::Animation, after tweens and
// late updates, by the AnimationSystem.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace engine::anim {

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Resets the parameters to their defaults and enters the default state. The joints are
  // bound then (or when the component is created), and their placement then is the rest pose
  // the clips are relative to.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void setBool(int id, bool value);
  void setFloat(int id, float value);
  void setInteger(int id, int value);
  void setTrigger(int id);  // stays set until a transition that needs it fires
  void resetTrigger(int id);
  bool getBool(int id) const;  // triggers too
  float getFloat(int id) const;
  int getInteger(int id) const;
  bool hasParameter(int id) const;

  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setInteger(std::string_view name, int value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;

  // [Limit: >= 0] playback rate of the whole controller.
  void setSpeed(float speed);
  float speed() const { return speed_; }

  int currentState() const { return current_.state; }
  std::string_view currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name; }
  bool isInTransition() const { return fading_; }
  float stateTime() const { return current_.time; }  // [Units: s] of clip time
  float normalizedTime() const;                      // clip lengths since the state began

  // Looks the joints up again (after the rig under this object changed); their current
  // placement becomes the rest pose.
  void rebind();
  size_t boundJointCount() const;
  // The joint object for a joint name under `root` (root included), depth first; nullptr
  // when absent. Shared with rig constraints.
  static SceneObject* findJoint(SceneObject& root, std::string_view name);
  // The first Animator on `object` or its children, inactive ones included: what a component
  // that drives a child's controller takes at start-up.
  static Animator* inChildren(const SceneObject& object);

  // One step of the state machine and, with `pose`, of the joints; the AnimationSystem calls it.
  void evaluate(float deltaSeconds, bool pose = true);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;
  };
  struct Joint {
    ObjectHandle object;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  float* slot(int id, ParameterType type);
  const float* slot(int id, ParameterType type) const;
  void advance(Playing& p, float dt) const;
  bool conditionsHold(const Transition& t) const;
  void checkTransitions();
  void startTransition(const Transition& t);
  void sample(const Playing& p, Pose& out) const;
  void applyPose(const Pose& pose);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // parallel to the controller's parameters
  std::vector<Joint> joints_;
  bool bound_ = false;
  bool created_ = false;  // attached to an object: the rig can be looked up
  float speed_ = 1.0f;

  Playing current_;
  Playing previous_;  // the state faded out of
  bool fading_ = false;
  bool fadeFromSnapshot_ = false;  // an interrupted fade fades out of its last output pose
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;

  Pose currentPose_;
  Pose sourcePose_;
  Pose output_;
};

}  // namespace engine::anim
