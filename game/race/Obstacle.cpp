/*
 * Reports the first hit by the player's craft as an event and a sound, then deactivates the
 * object; the latch is set before the event goes out, so a further entry reports nothing.
 */
#include "game/race/Obstacle.h"

#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace Utilities {

void Obstacle::onTriggerEnter(engine::Collider& other) {
  if (_alreadyHit || !other.object().getComponent<Player::PlayerMovementAlt>()) return;
  _alreadyHit = true;
  Managers::EventManager::Instance()->OnONPlayerHitObstacle(transform().position());
  if (auto* audio = Managers::AudioManager::Instance())
    audio->PlayBuoySound(transform().position());
  object().setActive(false);
}

}  // namespace Utilities
