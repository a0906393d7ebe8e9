#include "game/race/PositioningMaster.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"

namespace Positioning {

void PositioningMaster::onStart() {
  _nameTexts.clear();
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  engine::SceneObject* panel = object().child(1);
  _panelParent = panel ? panel->getComponent<engine::ui::UiRect>() : nullptr;
  engine::SceneObject* rows = panel ? panel->child(0) : nullptr;
  for (size_t k = 0; k < 5; ++k) {
    engine::SceneObject* row = rows ? rows->child(k) : nullptr;
    _nameTexts.push_back(row ? row->componentOnChild<engine::ui::Text>(2) : nullptr);
  }
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &PositioningMaster::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &PositioningMaster::ONRaceEnded);
  hub->ONRaceEndStop.subscribe(this, &PositioningMaster::ONRaceEndStop);
  for (PositionTrackerSO* record : racePositionTrackers)
    if (record) record->currentPosition = 0;
}

void PositioningMaster::onUpdate() {
  const float now = static_cast<float>(time().time);
  if (!_raceStarted || now < _nextCheck) return;
  _nextCheck = now + 0.1f;
  CheckRacePositions(racePositionTrackers);
}

void PositioningMaster::CheckRacePositions(std::vector<PositionTrackerSO*>& arr) {
  std::erase(arr, nullptr);
  const size_t n = arr.size();
  for (size_t i = 1; i < n; ++i) {
    PositionTrackerSO* r = arr[i];
    size_t j = i;
    while (j > 0 && arr[j - 1]->checkPointCount > r->checkPointCount) {
      arr[j] = arr[j - 1];
      --j;
    }
    arr[j] = r;
  }
  for (size_t i = 0; i < n; ++i) arr[i]->currentPosition = static_cast<int>(n - i);
}

void PositioningMaster::ONLevelStart() {
  _raceStarted = true;
}
void PositioningMaster::ONRaceEnded() {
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
    const int row = r ? r->currentPosition - 1 : -1;
    if (row >= 0 && row < static_cast<int>(_nameTexts.size()) && _nameTexts[row])
      _nameTexts[row]->setText(r->racerName);
  }
  co_await engine::wait(1.0f);
  if (_panelParent) {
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
