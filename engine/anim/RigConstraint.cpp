/*
 * Pulls chosen joints from their animated or stored placement toward fixed targets by one shared
 * weight. Targets are kept one per joint name, and apply looks each joint up the first time it
 * meets it.
 */
#include "engine/anim/RigConstraint.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine::anim {

void RigConstraint::setWeight(float weight) {
  weight_ = std::clamp(weight, 0.0f, 1.0f);
}

// The reference points into targets_ and holds only until another joint is added.
RigConstraint::Target& RigConstraint::target(std::string joint) {
  for (Target& t : targets_)
    if (t.joint == joint) return t;
  targets_.push_back({});
  targets_.back().joint = std::move(joint);
  return targets_.back();
}

RigConstraint& RigConstraint::setJointRotation(std::string joint, const glm::quat& rotation) {
  Target& t = target(std::move(joint));
  // slerp expects unit quaternions.
  t.rotation = glm::normalize(rotation);
  t.hasPosition = false;
  return *this;
}

RigConstraint& RigConstraint::setJointPose(std::string joint, const glm::quat& rotation,
                                           const glm::vec3& position) {
  Target& t = target(std::move(joint));
  t.rotation = glm::normalize(rotation);
  t.position = position;
  t.hasPosition = true;
  return *this;
}

void RigConstraint::apply() {
  const Animator* animator = getComponent<Animator>();
  const bool animated = animator && animator->isActiveAndEnabled() && animator->controller();
  for (Target& t : targets_) {
    if (!t.bound) {
      // Set before the search, so a missing joint is warned about once and not searched for again.
      t.bound = true;
      if (SceneObject* o = Animator::findJoint(object(), t.joint)) {
        t.object = o;
        t.baseRotation = o->transform().localRotation();
        t.basePosition = o->transform().localPosition();
      } else {
        log::warning("rig constraint on '" + object().name() + "': no joint named '" + t.joint +
                     "'");
      }
    }
    SceneObject* o = t.object.get();
    if (!o) continue;
    Transform& tr = o->transform();
    // Without an active Animator the joint still holds last frame's blend. Starting from that at
    // weight 0.5 would creep to 0.5, 0.75, 0.875 of the way, so the stored base is used.
    const glm::quat fromRotation = animated ? tr.localRotation() : t.baseRotation;
    const glm::vec3 fromPosition = animated ? tr.localPosition() : t.basePosition;
    tr.setLocalRotation(math::slerp(fromRotation, t.rotation, weight_));
    // With no target position and no Animator, the base position is put back, which undoes an
    // earlier setJointPose replaced by setJointRotation.
    if (t.hasPosition)
      tr.setLocalPosition(glm::mix(fromPosition, t.position, weight_));
    else if (!animated)
      tr.setLocalPosition(fromPosition);
  }
}

void RigConstraint::onEnable() {
  AnimationSystem::of(runtime()).add(*this);
}

void RigConstraint::onDisable() {
  if (AnimationSystem* s = runtime().system<AnimationSystem>()) s->remove(*this);
}

}  // namespace engine::anim
