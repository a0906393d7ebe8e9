/*
 * Keeps lists of handles to animators and rig constraints and steps them in the animation phase.
 * Animators go first, so that constraints blend over joints already posed this frame. Without
 * posing the animators still advance by the frame's time step, but the constraints are skipped.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Runtime.h"

namespace engine::anim {
namespace {

template <class T>
void addOnce(std::vector<Handle<T>>& list, T& item) {
  for (const Handle<T>& h : list)
    if (h.sameTarget(&item)) return;
  list.push_back(&item);
}

template <class T>
void removeItem(std::vector<Handle<T>>& list, T& item) {
  // Handles whose target is gone are swept out here as well, so until some removal runs the list
  // can hold dead entries, which onPhase skips.
  std::erase_if(list, [&](const Handle<T>& h) { return !h || h.sameTarget(&item); });
}

}  // namespace

AnimationSystem& AnimationSystem::of(Runtime& runtime) {
  if (AnimationSystem* s = runtime.system<AnimationSystem>()) return *s;
  return runtime.addSystem<AnimationSystem>();
}

void AnimationSystem::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Animation) return;
  const float dt = runtime.time().deltaTime;
  const bool pose = posing_ && runtime.presenting();
  for (const Handle<Animator>& h : animators_)
    if (Animator* a = h.get()) a->evaluate(dt, pose);
  if (!pose) return;
  for (const Handle<RigConstraint>& h : constraints_)
    if (RigConstraint* c = h.get()) c->apply();
}

void AnimationSystem::add(Animator& animator) {
  addOnce(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
  removeItem(animators_, animator);
}
void AnimationSystem::add(RigConstraint& constraint) {
  addOnce(constraints_, constraint);
}
void AnimationSystem::remove(RigConstraint& constraint) {
  removeItem(constraints_, constraint);
}

}  // namespace engine::anim
