#include "game/ui/SpeedBarController.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/race/PositionTrackerSO.h"

namespace UI {

void SpeedBarController::onStart() {
  callLater(&SpeedBarController::SetVariables, kSetUpDelay);
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &SpeedBarController::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &SpeedBarController::ONRaceEnded);
}

void SpeedBarController::FindParts() {
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  _speedBar = object().componentOnChild<engine::ui::Image>(1);
  if (_speedBar) _speedBar->setFilledHorizontal(engine::ui::FillOrigin::Left);
  _speedText = object().componentOnChild<engine::ui::Text>(3);
}

void SpeedBarController::SetVariables() {
  if (_setUp) return;  // already done by an early start
  _setUp = true;
  FindParts();
  if (playerPositionTracker) _maxSpeed = playerPositionTracker->maxSpeed;
  SetSpeedBarFill();
}

void SpeedBarController::SetSpeedBarFill() {
  // A record without a top speed (not set up yet) reads as standing still rather than
  // dividing by zero.
  float f = 0.0f;
  if (playerPositionTracker && _maxSpeed > 0.0f)
    f = playerPositionTracker->currentSpeed / _maxSpeed;
  if (!(f > 0.0f)) f = 0.0f;  // also catches NaN from a broken record
  const float shown = std::min(f, 1.0f);
  if (_speedBar) _speedBar->fillAmount = shown;
  if (_speedText)
    _speedText->setText(std::to_string(engine::format::roundHalfToEven(shown * kTopReading)));
}

void SpeedBarController::ONLevelStart() {
  // A start before the delayed set-up (the start button can do that) sets up at once, so
  // the bar neither misses its canvas group nor stays hidden.
  if (!_setUp) SetVariables();
  _canTrackSpeed = true;
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
}

void SpeedBarController::ONRaceEnded() {
  _canTrackSpeed = false;
  if (!_setUp) FindParts();
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

void SpeedBarController::onUpdate() {
  if (!_canTrackSpeed) return;
  const double now = time().time;
  if (now < _nextSpeedCheck) return;
  _nextSpeedCheck = static_cast<float>(now + kCheckInterval);
  SetSpeedBarFill();
}

}  // namespace UI
