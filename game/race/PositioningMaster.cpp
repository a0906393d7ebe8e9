/*
 * Sorts the shared records while the race runs and writes each one's position back into it. The
 * race-ended event stops the periodic ranking and asks onUpdate for one last pass, which also
 * copies the finish times into `_frozenTimes`. The later end-stop event starts the routine that
 * fades the panel in, fills its rows from those positions and frozen times, slides the panel and
 * finally announces that the standings have shown.
 */
#include "game/race/PositioningMaster.h"

#include <optional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/race/RaceTimes.h"

namespace Positioning {

void PositioningMaster::onStart() {
  _nameTexts.clear();
  _timeTexts.clear();
  _gapTexts.clear();
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  engine::SceneObject* panel = object().child(1);
  _panelParent = panel ? panel->getComponent<engine::ui::UiRect>() : nullptr;
  engine::SceneObject* rows = panel ? panel->child(0) : nullptr;
  // A missing row or label is kept as a null entry, so that index k stays row k in all three
  // lists.
  for (size_t k = 0; k < 5; ++k) {
    engine::SceneObject* row = rows ? rows->child(k) : nullptr;
    _nameTexts.push_back(row ? row->componentOnChild<engine::ui::Text>(2) : nullptr);
    _timeTexts.push_back(row ? row->componentOnChild<engine::ui::Text>(3) : nullptr);
    _gapTexts.push_back(row ? row->componentOnChild<engine::ui::Text>(4) : nullptr);
  }
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &PositioningMaster::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &PositioningMaster::ONRaceEnded);
  hub->ONRaceEndStop.subscribe(this, &PositioningMaster::ONRaceEndStop);
  for (PositionTrackerSO* record : racePositionTrackers)
    if (record) record->currentPosition = 0;
}

void PositioningMaster::onUpdate() {
  if (_finalRankingDue) {
    _finalRankingDue = false;
    // Ranking comes first: it removes null records and gives every record a position from 1 to n,
    // which the loop below relies on when it indexes by position - 1.
    CheckRacePositions(racePositionTrackers);
    _frozenTimes.assign(racePositionTrackers.size(), -1.0f);
    for (const PositionTrackerSO* r : racePositionTrackers)
      _frozenTimes[static_cast<size_t>(r->currentPosition - 1)] = r->finishTime;
    return;
  }
  const float now = static_cast<float>(time().time);
  if (!_raceStarted || now < _nextCheck) return;
  _nextCheck = now + 0.1f;
  CheckRacePositions(racePositionTrackers);
}

// Records with 5, 3 and 4 checkpoints and no finish end up as 3, 4, 5 in the array and get
// positions 3, 2, 1. The strict comparison in Ahead is what keeps level records from swapping
// places at each ranking.
void PositioningMaster::CheckRacePositions(std::vector<PositionTrackerSO*>& arr) {
  std::erase(arr, nullptr);
  const size_t n = arr.size();
  for (size_t i = 1; i < n; ++i) {
    PositionTrackerSO* r = arr[i];
    size_t j = i;
    while (j > 0 && Ahead(*arr[j - 1], *r)) {
      arr[j] = arr[j - 1];
      --j;
    }
    arr[j] = r;
  }
  for (size_t i = 0; i < n; ++i) arr[i]->currentPosition = static_cast<int>(n - i);
}

bool PositioningMaster::Ahead(const PositionTrackerSO& a, const PositionTrackerSO& b) {
  // When just one of the two has finished, that alone decides; checkpoints matter only between two
  // racers still on the course.
  if (a.finished() != b.finished()) return a.finished();
  if (a.finished()) return a.finishTime < b.finishTime;
  return a.checkPointCount > b.checkPointCount;
}

void PositioningMaster::ONLevelStart() {
  _raceStarted = true;
}
void PositioningMaster::ONRaceEnded() {
  // Set only if a race was running, so a finish event without one asks for no ranking.
  _finalRankingDue = _raceStarted;
  _raceStarted = false;
}
void PositioningMaster::ONRaceEndStop() {
  startRoutine(EndResultRoutine());
}

engine::Routine PositioningMaster::EndResultRoutine() {
  co_await engine::wait(1.0f);
  for (EasedRamp ramp(1.0f); ramp.step(time().deltaTime);) {
    if (_canvasGroup) _canvasGroup->alpha = ramp.lerp(0.0f, 1.0f);
    co_await engine::nextFrame();
  }
  // A racer never ranked (position 0) or a missing row has no label to fill.
  for (size_t i = 0; i < 5 && i < racePositionTrackers.size(); ++i) {
    const PositionTrackerSO* r = racePositionTrackers[i];
    // Names go by position, not by array index, because the leader sits last in the array but
    // belongs in row 0. Position 0 gives row -1 and is skipped.
    const int row = r ? r->currentPosition - 1 : -1;
    if (row >= 0 && row < static_cast<int>(_nameTexts.size()) && _nameTexts[row])
      _nameTexts[row]->setText(r->racerName);
  }
  // Takes a row index counted from 0 and turns the negative "still racing" mark into an empty
  // optional, which the text functions understand.
  auto frozen = [this](size_t position) -> std::optional<float> {
    if (position >= _frozenTimes.size() || _frozenTimes[position] < 0.0f) return std::nullopt;
    return _frozenTimes[position];
  };
  for (size_t row = 0; row < _timeTexts.size() && row < racePositionTrackers.size(); ++row) {
    if (_timeTexts[row]) _timeTexts[row]->setText(RaceTimeText(frozen(row)));
    if (row < _gapTexts.size() && _gapTexts[row])
      _gapTexts[row]->setText(GapText(frozen(row), frozen(0)));
  }
  co_await engine::wait(1.0f);
  if (_panelParent) {
    // Read once before the slide, so every step blends from the same starting point to 0.
    const float x0 = _panelParent->anchoredPosition.x;
    for (EasedRamp ramp(1.0f); ramp.step(time().deltaTime);) {
      _panelParent->anchoredPosition.x = ramp.lerp(x0, 0.0f);
      co_await engine::nextFrame();
    }
  }
  co_await engine::wait(2.0f);
  Managers::EventManager::Instance()->OnONStandingsHaveShown();
}

}  // namespace Positioning
