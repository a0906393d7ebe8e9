#pragma once
// The definition an Animator plays: parameters, states (each playing one clip) and the
// transitions between them. Built once (in content code) and shared by every Animator that
// uses it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

enum class ParameterType { Bool, Float, Int, Trigger };

enum class ConditionMode {
  If,        // bool true, or trigger set
  IfNot,     // bool false
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct Condition {
  int parameterIndex = -1;  // into parameters(); -1 never holds (a name that was not found)
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<Condition> conditions;  // all must hold
  float fadeDuration = 0.1f;          // [Units: s] [Limit: >= 0] cross-fade
  bool hasExitTime = false;
  float exitTime = 1.0f;             // [Units: clip lengths] [Limit: >= 0] earliest normalised time
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct ParameterDefinition {
  std::string name;
  int id = 0;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers as 0 or 1
};

struct StateDefinition {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the rest pose
  float speed = 1.0f;                         // [Limit: >= 0] clip time per second
  std::vector<int> trackJoints;               // per clip track, index into the controller's joints
};

class AnimatorController {
 public:
  // Fluent set-up of the transition just added; conditions name parameters added before.
  class TransitionBuilder {
   public:
    TransitionBuilder& when(std::string_view parameter);     // bool true / trigger set
    TransitionBuilder& whenNot(std::string_view parameter);  // bool false
    TransitionBuilder& whenGreater(std::string_view parameter, float threshold);
    TransitionBuilder& whenLess(std::string_view parameter, float threshold);
    TransitionBuilder& whenEquals(std::string_view parameter, int value);
    TransitionBuilder& afterExitTime(float normalizedTime = 1.0f);
    TransitionBuilder& allowSelf();

   private:
    friend class AnimatorController;
    TransitionBuilder(AnimatorController& c, size_t i) : controller_(c), index_(i) {}
    TransitionBuilder& add(std::string_view parameter, ConditionMode mode, float threshold);
    AnimatorController& controller_;
    size_t index_;
  };

  explicit AnimatorController(std::string name = "controller") : name_(std::move(name)) {}

  // Each returns the parameter's id; adding a name twice keeps the first.
  int addBool(std::string name, bool defaultValue = false);
  int addFloat(std::string name, float defaultValue = 0.0f);
  int addInteger(std::string name, int defaultValue = 0);
  int addTrigger(std::string name);

  // The first state added is the default one. Returns the state's index.
  int addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  void setDefaultState(int state) { defaultState_ = state; }

  // fadeSeconds: [Units: s] [Limit: >= 0]
  TransitionBuilder addTransition(int from, int to, float fadeSeconds);
  TransitionBuilder addAnyStateTransition(int to, float fadeSeconds);

  const std::string& name() const { return name_; }
  const std::vector<ParameterDefinition>& parameters() const { return parameters_; }
  int parameterIndex(int id) const;  // -1 when absent
  const std::vector<StateDefinition>& states() const { return states_; }
  int stateIndex(std::string_view name) const;  // -1 when absent
  int defaultState() const { return defaultState_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  // Every joint any clip moves, in first-seen order.
  const std::vector<std::string>& joints() const { return joints_; }

 private:
  int addParameter(std::string name, ParameterType type, float defaultValue);
  int jointIndex(const std::string& joint);

  std::string name_;
  std::vector<ParameterDefinition> parameters_;
  std::vector<StateDefinition> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> joints_;
  int defaultState_ = 0;
};

}  // namespace engine::anim
