/*
 * Runs a state machine over the controller's parameters and turns the playing clips into joint
 * transforms. setController loads the parameter defaults and sizes the poses, rebind records where
 * each joint rests, and evaluate does the work of a frame: advance the clocks, take at most one
 * transition, sample, blend and write. Indices must stay aligned: values_ with the controller's
 * parameters, and joints_ and the poses with its joint names. The parameter setters only store a
 * value, which the next evaluate acts on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::anim {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  fading_ = false;
  current_ = {};
  previous_ = {};
  bound_ = false;
  if (!controller_) return;
  for (const ParameterDefinition& p : controller_->parameters()) values_.push_back(p.defaultValue);
  const auto& states = controller_->states();
  // An out-of-range default is clamped to a real state. With no states at all, current_.state
  // stays -1 and evaluate does nothing.
  if (!states.empty())
    current_.state = std::clamp(controller_->defaultState(), 0, int(states.size()) - 1);
  const size_t n = controller_->joints().size();
  currentPose_.resize(n);
  sourcePose_.resize(n);
  output_.resize(n);
  // Before onCreate the rig cannot be searched, so the lookup is left to onCreate, which sees
  // bound_ still false.
  if (created_) rebind();
}

// --- Parameters -----------------------------------------------------------------------------

float* Animator::slot(int id, ParameterType type) {
  return const_cast<float*>(std::as_const(*this).slot(id, type));
}

// A definition's index in the controller is also its index in values_. Null covers a missing
// controller, an unknown id and a type mismatch, so callers need a single check.
const float* Animator::slot(int id, ParameterType type) const {
  if (!controller_) return nullptr;
  const int i = controller_->parameterIndex(id);
  if (i < 0 || controller_->parameters()[i].type != type) return nullptr;
  return &values_[i];
}

void Animator::setBool(int id, bool value) {
  if (float* v = slot(id, ParameterType::Bool)) *v = value ? 1.0f : 0.0f;
}
void Animator::setFloat(int id, float value) {
  if (float* v = slot(id, ParameterType::Float)) *v = value;
}
// Stored as a float like every other parameter, so whole numbers are exact up to 16,777,216 in
// magnitude.
void Animator::setInteger(int id, int value) {
  if (float* v = slot(id, ParameterType::Int)) *v = static_cast<float>(value);
}
void Animator::setTrigger(int id) {
  if (float* v = slot(id, ParameterType::Trigger)) *v = 1.0f;
}
void Animator::resetTrigger(int id) {
  if (float* v = slot(id, ParameterType::Trigger)) *v = 0.0f;
}
bool Animator::getBool(int id) const {
  const float* v = slot(id, ParameterType::Bool);
  if (!v) v = slot(id, ParameterType::Trigger);
  return v && *v != 0.0f;
}
float Animator::getFloat(int id) const {
  const float* v = slot(id, ParameterType::Float);
  return v ? *v : 0.0f;
}
int Animator::getInteger(int id) const {
  const float* v = slot(id, ParameterType::Int);
  return v ? static_cast<int>(*v) : 0;
}
bool Animator::hasParameter(int id) const {
  return controller_ && controller_->parameterIndex(id) >= 0;
}

void Animator::setBool(std::string_view name, bool value) {
  setBool(parameterId(name), value);
}
void Animator::setFloat(std::string_view name, float value) {
  setFloat(parameterId(name), value);
}
void Animator::setInteger(std::string_view name, int value) {
  setInteger(parameterId(name), value);
}
void Animator::setTrigger(std::string_view name) {
  setTrigger(parameterId(name));
}
void Animator::resetTrigger(std::string_view name) {
  resetTrigger(parameterId(name));
}
bool Animator::getBool(std::string_view name) const {
  return getBool(parameterId(name));
}
float Animator::getFloat(std::string_view name) const {
  return getFloat(parameterId(name));
}
int Animator::getInteger(std::string_view name) const {
  return getInteger(parameterId(name));
}

// At speed 0 clip clocks and fades stand still, but evaluate still checks transitions, so a
// parameter can change the state.
void Animator::setSpeed(float speed) {
  speed_ = std::max(speed, 0.0f);
}

// --- State ----------------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
  if (!controller_ || current_.state < 0) return {};
  return controller_->states()[current_.state].name;
}

// The time is not wrapped for looping clips: 2.5 s into a 1 s clip gives 2.5. A state without a
// clip has no length to divide by, so its clip time in seconds is returned and exit times compare
// against that.
float Animator::normalizedTime() const {
  if (!controller_ || current_.state < 0) return 0.0f;
  const auto& clip = controller_->states()[current_.state].clip;
  return clip ? current_.time / clip->length() : current_.time;
}

// --- Rig ------------------------------------------------------------------------------------

SceneObject* Animator::findJoint(SceneObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (size_t i = 0; i < root.childCount(); ++i)
    if (SceneObject* found = findJoint(*root.child(i), name)) return found;
  return nullptr;
}

Animator* Animator::inChildren(const SceneObject& object) {
  return object.getComponentInChildren<Animator>(true);
}

void Animator::rebind() {
  joints_.clear();
  bound_ = true;
  if (!controller_) return;
  for (const std::string& name : controller_->joints()) {
    Joint j;
    if (SceneObject* o = findJoint(object(), name)) {
      j.object = o;
      j.restPosition = o->transform().localPosition();
      j.restRotation = o->transform().localRotation();
    } else {
      log::warning("animator on '" + object().name() + "': no joint named '" + name + "'");
    }
    // A joint that was not found still gets an entry, with an empty handle. Leaving it out would
    // shift the later joints and give them their neighbours' poses.
    joints_.push_back(j);
  }
}

size_t Animator::boundJointCount() const {
  size_t n = 0;
  for (const Joint& j : joints_)
    if (j.object) ++n;
  return n;
}

void Animator::onCreate() {
  created_ = true;
  if (controller_ && !bound_) rebind();
}

void Animator::onEnable() {
  AnimationSystem::of(runtime()).add(*this);
}

// Looks the system up without creating it; if there is none, there is no list to leave.
void Animator::onDisable() {
  if (AnimationSystem* s = runtime().system<AnimationSystem>()) s->remove(*this);
}

// --- Evaluation -----------------------------------------------------------------------------

void Animator::advance(Playing& p, float dt) const {
  if (p.state < 0) return;
  const StateDefinition& s = controller_->states()[p.state];
  // With the clamp below, a non-looping 1.5 s clip stops counting at 3.0 s, which holds
  // normalizedTime at 2.
  p.time += dt * s.speed;
  // A clip that does not loop holds its last frame; keep the clock from growing without end.
  if (s.clip && !s.clip->looping()) p.time = std::min(p.time, s.clip->length() * 2.0f);
}

// Conditions are ANDed, so a transition with neither conditions nor an exit time fires the first
// time it is checked.
bool Animator::conditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    if (c.parameterIndex < 0) return false;
    const float v = values_[c.parameterIndex];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0.0f;
        break;
      case ConditionMode::IfNot:
        ok = v == 0.0f;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  // Measured on the current state, also for any-state transitions. During a fade that is the state
  // being faded in.
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  return true;
}

void Animator::checkTransitions() {
  const auto& transitions = controller_->transitions();
  // Any-state transitions first, then the current state's own, in the order they were added.
  for (int pass = 0; pass < 2; ++pass)
    for (const Transition& t : transitions) {
      const bool any = t.from == Transition::kAnyState;
      if (pass == 0 ? !any : (any || t.from != current_.state)) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target every frame. A transition added with an explicit from equal to its to is not held
      // back here.
      if (any && t.to == current_.state && !t.canTransitionToSelf) continue;
      if (!conditionsHold(t)) continue;
      startTransition(t);
      return;  // one transition per frame
    }
}

// Makes t.to current at once; the fade only affects the pose. Clearing the triggers means that one
// setTrigger call cannot fire a second transition on a later frame.
void Animator::startTransition(const Transition& t) {
  // The transition consumes the triggers it fired on.
  for (const Condition& c : t.conditions)
    if (c.parameterIndex >= 0 &&
        controller_->parameters()[c.parameterIndex].type == ParameterType::Trigger)
      values_[c.parameterIndex] = 0.0f;
  if (t.fadeDuration <= 0.0f) {
    fading_ = false;
  } else {
    // If a fade is still running, two clips are already mixed and there is room for only one
    // source. The last output is frozen as that source, so the joints do not jump to a pure clip
    // pose.
    fadeFromSnapshot_ = fading_;
    if (fadeFromSnapshot_) sourcePose_ = output_;  // same size: no allocation
    previous_ = current_;
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.fadeDuration;
  }
  current_ = {t.to, 0.0f};
}

// Starts from rest because a clip may have no track for some joints; they would otherwise keep
// values from an earlier sample.
void Animator::sample(const Playing& p, Pose& out) const {
  out.setRest();
  if (p.state < 0) return;
  const StateDefinition& s = controller_->states()[p.state];
  if (!s.clip) return;
  for (size_t track = 0; track < s.trackJoints.size(); ++track)
    out[s.trackJoints[track]] = s.clip->sample(track, p.time);
}

// Placement is computed from the stored rest values, not from the joint's present transform, so
// poses do not accumulate from frame to frame.
void Animator::applyPose(const Pose& pose) {
  for (size_t i = 0; i < joints_.size(); ++i) {
    SceneObject* o = joints_[i].object.get();
    if (!o) continue;
    o->transform().setLocalPositionAndRotation(joints_[i].restPosition + pose[i].offset,
                                                 joints_[i].restRotation * pose[i].rotation);
  }
}

// Clocks move before checkTransitions so that exit times see this frame's time. A fade that ends
// in this step is closed first too, so a transition starting now fades from a live state, not a
// snapshot. Without pose, everything up to the transitions still runs.
void Animator::evaluate(float deltaSeconds, bool pose) {
  if (!controller_ || current_.state < 0) return;
  if (!bound_) rebind();
  const float dt = std::max(deltaSeconds, 0.0f) * speed_;

  advance(current_, dt);
  if (fading_) {
    if (!fadeFromSnapshot_) advance(previous_, dt);
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  checkTransitions();
  if (!pose) return;

  sample(current_, currentPose_);
  if (fading_) {
    if (!fadeFromSnapshot_) sample(previous_, sourcePose_);
    // With a 0.2 s fade and 0.05 s steps the weight runs 0, 0.25, 0.5, 0.75. It is 0 on the frame
    // the transition fires, since startTransition resets the elapsed time after the clocks have
    // moved. The divisor is above 0 because shorter fades never set fading_.
    output_.blend(sourcePose_, currentPose_, fadeElapsed_ / fadeDuration_);
  } else {
    output_ = currentPose_;
  }
  applyPose(output_);
}

}  // namespace engine::anim
