#pragma once
// Evaluates every live Animator, then every live RigConstraint, once per frame in
// FramePhase::Animation (after tweens and late updates; see engine/core/FrameOrder.h).
#include <cstddef>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/core/Handle.h"

namespace engine::anim {

class Animator;
class RigConstraint;

class AnimationSystem : public RuntimeSystem {
 public:
  // The runtime's animation system, added to it on first use when the app did not add one.
  static AnimationSystem& of(Runtime& runtime);

  void onPhase(FramePhase phase, Runtime& runtime) override;

  void add(Animator& animator);
  void remove(Animator& animator);
  void add(RigConstraint& constraint);
  void remove(RigConstraint& constraint);
  size_t animatorCount() const { return animators_.size(); }

 private:
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<RigConstraint>> constraints_;
};

}  // namespace engine::anim
