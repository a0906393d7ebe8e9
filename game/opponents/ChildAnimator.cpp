/*
 * Fires the animator's hit trigger, which OpponentMovement::GetHitDelay asks for 0.4 s after a
 * kick.
 */
#include "game/opponents/ChildAnimator.h"

namespace Opponents {

void ChildAnimator::onStart() {
  _animator = getComponent<engine::anim::Animator>();
}

void ChildAnimator::GetHit() {
  if (_animator) _animator->setTrigger(_animatorHitHash);
}

}  // namespace Opponents
