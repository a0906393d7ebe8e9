/*
 * Follows one rival's progress through trigger contacts and compares it with the player's.
 * Checkpoints and laps are counted in onTriggerEnter, which also ends the rival's race, while
 * onUpdate refreshes the plate and the catch-up state between level start and race end. Both paths
 * meet in the tracker's checkPointCount and steer the craft through OpponentMovement.
 */
#include "game/opponents/OpponentPositionTrack.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/opponents/OpponentMovement.h"
#include "game/race/LapTrigger.h"
#include "game/race/PositionCheckpoint.h"
#include "game/race/StartOnStart.h"

namespace Opponents {

void OpponentPositionTrack::onCreate() {
  if (positionTracker) {
    positionTracker->resetProgress();
    positionTracker->currentPosition = 0;
  }
  _movement = getComponent<OpponentMovement>();
  object().getComponentsInChildren(_childParticles, /*includeInactive=*/true);
  // The plate and its two texts are found by child index, so their order in the scene matters.
  _tagPlate = object().child(3);
  if (_tagPlate) {
    _nameTag = _tagPlate->componentOnChild<engine::ui::Text>(1);
    _positionTag = _tagPlate->componentOnChild<engine::ui::Text>(2);
  }
  if (_nameTag && positionTracker) _nameTag->setText(positionTracker->racerName);
  if (_positionTag) _positionTag->setText("-");
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &OpponentPositionTrack::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &OpponentPositionTrack::ONRaceEnded);
}

void OpponentPositionTrack::ONLevelStart() {
  _canTrackPosition = true;
  _raceStartTime = time().time;
  if (_tagPlate) _tagPlate->setActive(true);
}

void OpponentPositionTrack::ONRaceEnded() {
  // Stops only the periodic check: triggers still count, so a rival behind the player can finish
  // and get its time.
  _canTrackPosition = false;
}

void OpponentPositionTrack::onUpdate() {
  const float now = static_cast<float>(time().time);
  if (!_canTrackPosition || now < _nextDistanceCheck) return;
  _nextDistanceCheck = now + 0.25f;
  CheckDistanceToPlayer();
}

void OpponentPositionTrack::CheckDistanceToPlayer() {
  if (!positionTracker || !playerPositionTracker) return;
  if (_positionTag) _positionTag->setText(std::to_string(positionTracker->currentPosition));
  // Two thresholds keep the mode from flickering: with the player at 14 and the rival at 8 the
  // lead of 6 starts it, and it lasts until the lead is 1 or less.
  const int lead = playerPositionTracker->checkPointCount - positionTracker->checkPointCount;
  if (_catchingUpWithPlayer) {
    if (lead <= 1) {
      if (_movement) _movement->SlowDownAfterCatchUp();
      _catchingUpWithPlayer = false;
    }
  } else if (lead >= 6) {
    _catchingUpWithPlayer = true;
    if (_movement) _movement->SetCatchUpMode();
  }
}

void OpponentPositionTrack::onTriggerEnter(engine::Collider& other) {
  if (_raceEnded) return;
  engine::SceneObject& o = other.object();
  if (auto* checkpoint = o.getComponent<PositionCheckpoint>(); checkpoint && positionTracker)
    checkpoint->CountFor(*positionTracker);
  auto* lap = o.getComponent<Utilities::LapTrigger>();
  if (!lap) return;
  // A lap counts as the player's do: only after most of a lap's checkpoints in order.
  if (positionTracker) {
    const int since = positionTracker->checkPointCount - _checkpointsAtLastLap;
    // Returning here leaves both counts untouched, so crossing the line too early neither adds a
    // lap nor restarts the measure.
    if (!Utilities::LapTrigger::CoversLap(since, lap->lapCheckpointCount)) return;
    _checkpointsAtLastLap = positionTracker->checkPointCount;
  }
  // lapCount starts at 1, so with two laps the first counted entry makes 2 and the second makes 3,
  // which ends the race. _raceEnded then blocks further triggers, and finishTime is written once.
  if (++lapCount > totalLapCount) {
    if (_movement) _movement->StopMovement();
    _raceEnded = true;
    if (positionTracker)
      positionTracker->finishTime = static_cast<float>(time().time - _raceStartTime);
    for (Utilities::StartOnStart* effect : _childParticles) effect->ForceStop();
  }
}

}  // namespace Opponents
