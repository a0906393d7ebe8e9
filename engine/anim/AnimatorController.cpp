/*
 * Builds the tables an Animator plays from: parameters, states, transitions and one joint list
 * shared by all clips. Names are resolved to indices while building, so playback works on indices
 * and the order of calls matters: a parameter must exist before a condition names it. An Animator
 * sizes its values and poses when it takes the controller, so parameters and states need to be
 * complete by then. Transitions are tried in the order they were added.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <string>

#include "engine/anim/ParameterId.h"
#include "engine/core/Log.h"

namespace engine::anim {

// The id is taken before name is moved from. A repeated name keeps the first type and default:
// addBool then addFloat with one name leaves a Bool, and setFloat on it does nothing.
int AnimatorController::addParameter(std::string name, ParameterType type, float defaultValue) {
  const int id = parameterId(name);
  if (parameterIndex(id) < 0) parameters_.push_back({std::move(name), id, type, defaultValue});
  return id;
}

int AnimatorController::addBool(std::string name, bool defaultValue) {
  return addParameter(std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
int AnimatorController::addFloat(std::string name, float defaultValue) {
  return addParameter(std::move(name), ParameterType::Float, defaultValue);
}
int AnimatorController::addInteger(std::string name, int defaultValue) {
  return addParameter(std::move(name), ParameterType::Int, static_cast<float>(defaultValue));
}
int AnimatorController::addTrigger(std::string name) {
  return addParameter(std::move(name), ParameterType::Trigger, 0.0f);
}

int AnimatorController::parameterIndex(int id) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == id) return static_cast<int>(i);
  return -1;
}

// Finds or appends, so a joint used by several clips has one slot in every pose. If the list is
// hip, spine, a clip with tracks spine, hand maps to 1 and 2.
int AnimatorController::jointIndex(const std::string& joint) {
  auto it = std::find(joints_.begin(), joints_.end(), joint);
  if (it != joints_.end()) return static_cast<int>(it - joints_.begin());
  joints_.push_back(joint);
  return static_cast<int>(joints_.size() - 1);
}

int AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
  StateDefinition state{std::move(name), std::move(clip), std::max(speed, 0.0f), {}};
  // Reads state.clip because the clip argument has been moved from.
  if (state.clip)
    for (size_t t = 0; t < state.clip->trackCount(); ++t)
      state.trackJoints.push_back(jointIndex(state.clip->trackJoint(t)));
  states_.push_back(std::move(state));
  return static_cast<int>(states_.size() - 1);
}

// Names are not checked for duplicates when added; the first match wins.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController::TransitionBuilder AnimatorController::addTransition(int from, int to,
                                                                        float fadeSeconds) {
  Transition t;
  t.from = from;
  t.to = to;
  t.fadeDuration = std::max(fadeSeconds, 0.0f);
  transitions_.push_back(std::move(t));
  // The builder keeps an index, since a reference into transitions_ could dangle once another
  // transition is added. It also refers to this controller, which must outlive it.
  return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::addAnyStateTransition(int to,
                                                                                float fadeSeconds) {
  return addTransition(Transition::kAnyState, to, fadeSeconds);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::add(
    std::string_view parameter, ConditionMode mode, float threshold) {
  const int index = controller_.parameterIndex(parameterId(parameter));
  if (index < 0)
    log::error("animation controller '" + controller_.name_ + "': a transition names '" +
               std::string(parameter) + "', which is no parameter; it will never fire");
  // An unknown name is stored as index -1 rather than dropped. Dropping it would leave fewer
  // conditions, and the transition could fire when it was not meant to.
  controller_.transitions_[index_].conditions.push_back({index, mode, threshold});
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::when(
    std::string_view parameter) {
  return add(parameter, ConditionMode::If, 0.0f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenNot(
    std::string_view parameter) {
  return add(parameter, ConditionMode::IfNot, 0.0f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenGreater(
    std::string_view parameter, float threshold) {
  return add(parameter, ConditionMode::Greater, threshold);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenLess(
    std::string_view parameter, float threshold) {
  return add(parameter, ConditionMode::Less, threshold);
}
// Converted to float just as setInteger converts its value, so equal integers compare equal.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenEquals(
    std::string_view parameter, int value) {
  return add(parameter, ConditionMode::Equals, static_cast<float>(value));
}
// Counted in clip lengths: 0.8 on a 2 s clip allows the transition from 1.6 s of clip time. It is
// an extra requirement on top of the conditions.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::afterExitTime(
    float normalizedTime) {
  controller_.transitions_[index_].hasExitTime = true;
  controller_.transitions_[index_].exitTime = std::max(normalizedTime, 0.0f);
  return *this;
}
// Suits triggers, which are cleared on firing. A bool held true would restart the state every
// frame.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::allowSelf() {
  controller_.transitions_[index_].canTransitionToSelf = true;
  return *this;
}

}  // namespace engine::anim
