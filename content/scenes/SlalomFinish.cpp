/*
 * Turns the first valid crossing into two timed calls, Stop() and then End(), which share _mover;
 * once set, it blocks further crossings.
 */
#include "content/scenes/SlalomFinish.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovement.h"

namespace content {

void SlalomFinish::onTriggerEnter(engine::Collider& other) {
  if (_mover) return;
  PlayerMovement* mover = other.getComponent<PlayerMovement>();
  // The collider may sit on another object than the mover, so its rigidbody is asked too.
  if (!mover && other.attachedRigidbody())
    mover = other.attachedRigidbody()->getComponent<PlayerMovement>();
  if (!mover || mover->hasHit()) return;
  _mover = mover;
  callLater(&SlalomFinish::Stop, stopDelay);
  callLater(&SlalomFinish::End, endDelay);
}

void SlalomFinish::Stop() {
  if (!_mover) return;
  _mover->setEnabled(false);
  if (auto* animator = engine::anim::Animator::inChildren(_mover->object()))
    animator->setBool("IsFinished", true);
}

void SlalomFinish::End() {
  // Asked again, since a hit may come between the line and this call.
  if (_mover && !_mover->hasHit()) Managers::EventManager::Instance()->OnONLevelEnd(true);
}

}  // namespace content
