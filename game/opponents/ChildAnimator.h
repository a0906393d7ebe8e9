/*
 * Keeps the animator found at start-up and a trigger id made once per instance, so a hit needs no
 * lookup by name.
 */
#pragma once
// Plays the opponent rider's hit animation.
#include "engine/anim/Animator.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/Component.h"

namespace Opponents {

class ChildAnimator : public engine::Component {
 public:
  void GetHit();

 protected:
  void onStart() override;

 private:
  engine::anim::Animator* _animator = nullptr;
  const int _animatorHitHash = engine::anim::parameterId("Hit");
};

}  // namespace Opponents
