/*
 * At the level's end, passes the race time through `record` and writes the outcome into two labels
 * that start out blank.
 */
#include "game/ui/BestTimeDisplay.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/ui/StopWatchController.h"

namespace UI {

void BestTimeDisplay::onStart() {
  if (bestText) bestText->text.clear();
  if (newBestText) newBestText->text.clear();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &BestTimeDisplay::OnLevelEnd);
}

void BestTimeDisplay::OnLevelEnd(bool isSuccess) {
  if (!record || isSuccess != onSuccessScreen) return;
  std::optional<float> raceTime;
  // A clock still running or standing at zero gives no race time: `record` then gets nullopt, and
  // an earlier best it returns is still shown.
  if (auto* clock = runtime().findComponent<StopWatchController>();
      clock && !clock->running() && clock->currentTime() > 0.0f)
    raceTime = clock->currentTime();
  const Outcome outcome = record(raceTime);
  if (bestText)
    bestText->setText(outcome.best ? "BEST " + StopWatchController::FormatTime(*outcome.best) : "");
  if (newBestText) newBestText->setText(outcome.newBest ? "New best!" : "");
}

}  // namespace UI
