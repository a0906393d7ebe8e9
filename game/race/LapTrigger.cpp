/*
 * Turns entries into the line's trigger volume into lap events. Level start enables the collider
 * after a delay; from then on onTriggerEnter filters each entry by the `_passed` latch, by craft
 * and by acceptsCrossing, and only then stores the checkpoint count, plays the sound and raises
 * the event.
 */
#include "game/race/LapTrigger.h"

#include <cmath>

#include <glm/geometric.hpp>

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

bool LapTrigger::acceptsCrossing(const engine::SceneObject& craft,
                                 const Positioning::PositionTrackerSO* record) const {
  // A craft exactly square to the line's axis gives 0 and is turned down as well.
  if (glm::dot(craft.transform().forward(), transform().forward()) <= 0.0f) return false;
  return !record || CoversLap(record->checkPointCount - _checkpointsAtLastLap, lapCheckpointCount);
}

bool LapTrigger::CoversLap(int checkpointsSinceLastLap, int lapCheckpointCount) {
  if (lapCheckpointCount <= 0) return true;
  // Rounding up makes the share a minimum: for 10 checkpoints 7.5 becomes 8, so 7 are not enough.
  const int needed =
      static_cast<int>(std::ceil(kLapShare * static_cast<float>(lapCheckpointCount)));
  return checkpointsSinceLastLap >= needed;
}

void LapTrigger::onTriggerEnter(engine::Collider& other) {
  if (_passed) return;
  const auto* player = other.object().getComponent<Player::PlayerMovementAlt>();
  if (!player) return;
  if (!acceptsCrossing(player->object(), player->positionTracker)) return;
  // Stored for counted crossings only, so a rejected one leaves the start of the measured lap
  // where it was.
  if (player->positionTracker) _checkpointsAtLastLap = player->positionTracker->checkPointCount;
  _passed = true;
  Managers::AudioManager::Instance()->PlayLapSound();
  Managers::EventManager::Instance()->OnONLapPointPassed();
  callLater(&LapTrigger::PassReset, 2.0f);
}

void LapTrigger::PassReset() {
  _passed = false;
}

}  // namespace Utilities
