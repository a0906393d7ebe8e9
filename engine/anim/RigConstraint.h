#pragma once
// Blends a constraint pose (hands on the handlebar, feet on the deck) over the animated pose
// of the rig under this object: weight 0 leaves the animated pose, 1 gives the constraint
// pose. Runs in FramePhase::Animation after every Animator. With no Animator on the same
// object it blends over the joints' placement when the constraint first ran.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine::anim {

class RigConstraint : public Component {
 public:
  // [Limit: 0..1] clamped.
  void setWeight(float weight);
  float weight() const { return weight_; }

  // The constrained local rotation of a joint (in its parent's frame), and optionally its
  // local position [Units: m].
  RigConstraint& setJointRotation(std::string joint, const glm::quat& localRotation);
  RigConstraint& setJointPose(std::string joint, const glm::quat& localRotation,
                              const glm::vec3& localPosition);

  // Blends now; the AnimationSystem calls it once per frame.
  void apply();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct Target {
    std::string joint;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    bool hasPosition = false;
    ObjectHandle object;
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};  // used without an Animator
    glm::vec3 basePosition{0.0f};
    bool bound = false;
  };
  Target& target(std::string joint);

  std::vector<Target> targets_;
  float weight_ = 1.0f;
};

}  // namespace engine::anim
