#include "game/ui/PlacementCounter.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/race/PositionTrackerSO.h"

namespace UI {

void PlacementCounter::onStart() {
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  _placementText = object().componentOnChild<engine::ui::Text>(1);
  _placementMessage = object().componentOnChild<engine::ui::Text>(2);
  _placementSuffix = object().componentOnChild<engine::ui::Text>(3);
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &PlacementCounter::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &PlacementCounter::ONRaceEnded);
  hub->ONNitrousActivate.subscribe(this, &PlacementCounter::NitrousActivate);
  hub->ONStandingsHaveShown.subscribe(this, &PlacementCounter::RaceEndDelay);
}

void PlacementCounter::ONLevelStart() {
  callLater(&PlacementCounter::TrackDelay, kTrackDelay);
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
}

void PlacementCounter::TrackDelay() {
  _canTrack = true;
}

void PlacementCounter::onUpdate() {
  if (!_canTrack || !playerPositionTracker) return;
  const double now = time().time;
  if (now < _nextCheck) return;
  _nextCheck = static_cast<float>(now + kCheckInterval);
  const int position = playerPositionTracker->currentPosition;
  SetPositionMessage(position);
  ShowPosition(position);
}

void PlacementCounter::ShowPosition(int position) {
  // 0 means "not ranked yet": keep what is shown rather than flash a "0".
  if (position < 1) return;
  if (_placementText) _placementText->setText(std::to_string(position));
  if (_placementSuffix) {
    const std::string ordinal = engine::format::ordinal(position);
    _placementSuffix->setText(ordinal.substr(std::to_string(position).size()));
  }
}

void PlacementCounter::SetPositionMessage(int position) {
  if (_nitroOn) return;
  // An unranked reading is no move; recording it would turn the first real place into a
  // false gain or loss.
  if (position < 1) return;
  if (position == _previousPosition) return;
  engine::Random& random = engine::globalRandom();
  if (position < _previousPosition)
    ShowMessage(position <= 2 ? _positiveMoves[static_cast<size_t>(position - 1)]
                              : _positiveMoves[static_cast<size_t>(random.range(2, 4))]);
  else
    ShowMessage(_negativeMoves[static_cast<size_t>(random.range(0, 3))]);
  _previousPosition = position;
}

void PlacementCounter::ShowMessage(const std::string& text) {
  if (!_placementMessage) return;
  _placementMessage->setText(text);
  _placementMessage->object().setActive(true);
  // Only the newest message's timer may hide the label: an older one would cut the new
  // message short.
  cancelCall(&PlacementCounter::TurnOffMessage);
  callLater(&PlacementCounter::TurnOffMessage, kMessageTime);
}

void PlacementCounter::TurnOffMessage() {
  if (_placementMessage) _placementMessage->object().setActive(false);
}

void PlacementCounter::NitrousActivate(bool isActive) {
  _nitroOn = isActive;
  // The boost owns the label for its whole length: a position message's pending timer must
  // not hide "Wowww!" while the boost still runs.
  cancelCall(&PlacementCounter::TurnOffMessage);
  if (!_placementMessage) return;
  if (isActive) {
    _placementMessage->setText("Wowww!");
    _placementMessage->object().setActive(true);
  } else {
    _placementMessage->object().setActive(false);
  }
}

void PlacementCounter::ONRaceEnded() {
  _canTrack = false;
}

void PlacementCounter::RaceEndDelay() {
  callLater(&PlacementCounter::ONRaceEndStop, kResultDelay);
}

void PlacementCounter::ONRaceEndStop() {
  const int p = playerPositionTracker ? playerPositionTracker->currentPosition : 0;
  // Only a real place counts: an unranked record (0) is no win.
  Managers::EventManager::Instance()->OnONLevelEnd(p >= 1 && p <= kLastWinningPlace);
}

}  // namespace UI
