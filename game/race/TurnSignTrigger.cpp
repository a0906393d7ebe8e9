/*
 * Raises the turn-sign event with this trigger's direction when the player's craft enters, and
 * ignores other colliders.
 */
#include "game/race/TurnSignTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace UI {

void TurnSignTrigger::onTriggerEnter(engine::Collider& other) {
  if (other.object().getComponent<Player::PlayerMovementAlt>())
    Managers::EventManager::Instance()->OnONShowTurnSign(direction);
}

}  // namespace UI
