/*
 * Times each lap line from the start event, stores it, and shows its difference from the reference
 * entry at the same index. Each crossing also sets a hide time, which onUpdate checks to blank the
 * group.
 */
#include "game/ui/LapSplit.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/ui/StopWatchController.h"

namespace UI {

std::string LapSplit::SplitText(double delta) {
  // Rounding to whole tenths first gives sign and digits one source: -1.26 becomes -13, then
  // "-1.3", while -0.04 becomes 0 and gets no sign.
  const long tenths = std::lround(delta * 10.0);
  if (tenths == 0) return "0.0";
  char text[32];
  std::snprintf(text, sizeof text, "%c%ld.%ld", tenths < 0 ? '-' : '+', std::labs(tenths) / 10,
                std::labs(tenths) % 10);
  return text;
}

void LapSplit::onStart() {
  if (group) group->alpha = 0.0f;
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &LapSplit::ONLevelStart);
  hub->ONLapPointPassed.subscribe(this, &LapSplit::ONLapPointPassed);
}

void LapSplit::ONLevelStart() {
  _started = true;
  _startTime = time().time;
}

void LapSplit::ONLapPointPassed() {
  // A crossing before the start has no start time, and storing it would shift later laps against
  // the reference.
  if (!_started) return;
  // In the race clock's own float, so that the last split is the time the clock stops at.
  const double now = static_cast<float>(time().time - _startTime);
  _laps.push_back(now);
  const size_t lap = _laps.size() - 1;
  if (text) {
    if (lap < reference.size()) {
      const double delta = now - reference[lap];
      const std::string shown = SplitText(delta);
      text->setText(shown);
      // Tests the rounded text first, so -0.03 gets the even colour.
      text->colour = shown == "0.0" ? evenColour : delta < 0.0 ? aheadColour : behindColour;
    } else {
      text->setText(StopWatchController::FormatTime(static_cast<float>(now)));
      text->colour = evenColour;
    }
  }
  if (group) group->alpha = 1.0f;
  _hideAt = time().time + showSeconds;
}

void LapSplit::onUpdate() {
  if (group && group->alpha > 0.0f && time().time >= _hideAt) group->alpha = 0.0f;
}

}  // namespace UI
