/*
 * Answers the entry of the player's craft with a sound at the canister's place and deactivates the
 * object a tenth of a second later through TurnOff.
 */
#include "game/race/NitrousOxide.h"

#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace Utilities {

void NitrousOxide::onTriggerEnter(engine::Collider& other) {
  if (!other.object().getComponent<Player::PlayerMovementAlt>()) return;
  Managers::AudioManager::Instance()->PlayNitroSound(transform().position());
  callLater(&NitrousOxide::TurnOff, 0.1f);
}

void NitrousOxide::TurnOff() {
  object().setActive(false);
}

}  // namespace Utilities
