#include "game/ui/StopWatchController.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"

namespace UI {

// 75.5 s reads 01:15:50; the backslashes make the colons literal.
std::string StopWatchController::FormatTime(float seconds) {
  return engine::format::formatTimeSpan(seconds, "mm\\:ss\\:ff");
}

void StopWatchController::onStart() {
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  _stopWatchText = object().componentOnChild<engine::ui::Text>(1);
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &StopWatchController::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &StopWatchController::ONRaceEnded);
}

void StopWatchController::ONLevelStart() {
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
  _started = true;
  _startTime = time().time;
}

void StopWatchController::ONRaceEnded() {
  if (!_started) return;
  _started = false;
  // The frames' sum runs a frame short of the finish (and drifts in float): the clock shows
  // the race's own time, so its last reading is the standings' and the best time's.
  _currentTime = static_cast<float>(time().time - _startTime);
  if (_stopWatchText) _stopWatchText->setText(FormatTime(_currentTime));
}

void StopWatchController::onUpdate() {
  if (!_started) return;
  // Time counts on even without a label, so currentTime() does not depend on the text.
  _currentTime += time().deltaTime;
  if (_stopWatchText) _stopWatchText->setText(FormatTime(_currentTime));
}

}  // namespace UI
