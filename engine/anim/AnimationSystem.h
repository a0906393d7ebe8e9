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

  // Whether the rigs are posed. A run that presents nothing (Runtime::presenting) never poses,
  // nor one that turns posing off: the state machines, their parameters, transitions and clip
  // times run exactly as they would, and only the joints (and the rig constraints that follow
  // them) stay where they are.
  void setPosing(bool on) { posing_ = on; }
  bool posing() const { return posing_; }

 private:
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<RigConstraint>> constraints_;
  bool posing_ = true;
};

}  // namespace engine::anim
