#include "game/race/LapTrigger.h"

#include "engine/physics/BoxCollider.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace Utilities {

void LapTrigger::onStart() {
  _collider = getComponent<engine::BoxCollider>();
  Managers::EventManager::Instance()->ONLevelStart.subscribe(this, &LapTrigger::ONLevelStart);
}

void LapTrigger::ONLevelStart() {
  callLater(&LapTrigger::StartDelay, 2.0f);
}

void LapTrigger::StartDelay() {
  if (_collider) _collider->setEnabled(true);
}

void LapTrigger::onTriggerEnter(engine::Collider& other) {
  if (_passed) return;
  if (!other.object().getComponent<Player::PlayerMovementAlt>()) return;
  _passed = true;
  Managers::AudioManager::Instance()->PlayLapSound();
  Managers::EventManager::Instance()->OnONLapPointPassed();
  callLater(&LapTrigger::PassReset, 2.0f);
}

void LapTrigger::PassReset() {
  _passed = false;
}

}  // namespace Utilities
