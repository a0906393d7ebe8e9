/*
 * Lap-point events advance a counter that starts at 1; the label follows it until the count passes
 * the total, which raises the race end instead.
 */
#include "game/ui/LapCounter.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"

namespace UI {

void LapCounter::onStart() {
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  if (engine::SceneObject* label = object().child(1))
    _lapCountText = label->getComponent<engine::ui::Text>();
  ShowLap();
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &LapCounter::ONLevelStart);
  hub->ONLapPointPassed.subscribe(this, &LapCounter::ONLapPointPassed);
}

void LapCounter::ShowLap() {
  if (_lapCountText) _lapCountText->setText(std::to_string(_currentLap));
}

void LapCounter::ONLevelStart() {
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
}

void LapCounter::ONLapPointPassed() {
  ++_currentLap;
  // With two laps, the first crossing shows 2; the second makes the count 3 and ends the race,
  // leaving 2 on the label.
  if (_currentLap > totalLapCount) {
    Managers::EventManager::Instance()->OnONRaceEnded();
    return;
  }
  ShowLap();
}

}  // namespace UI
