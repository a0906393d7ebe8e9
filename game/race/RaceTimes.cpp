/*
 * Turns optional finish times into standings text, taking an absent value as no time rather than
 * as zero.
 */
#include "game/race/RaceTimes.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Format.h"

namespace Positioning {

std::string RaceTimeText(std::optional<float> seconds) {
  if (!seconds) return "--";
  return engine::format::formatTimeSpan(*seconds, "mm\\:ss\\:ff");
}

std::string GapText(std::optional<float> seconds, std::optional<float> winnerSeconds) {
  if (!seconds || !winnerSeconds) return "";
  // In whole hundredths, as the times themselves are shown.
  const long hundredths = std::lround((*seconds - *winnerSeconds) * 100.0f);
  // A gap that rounds to nothing, such as 0.004 s, is left blank too.
  if (hundredths <= 0) return "";
  char text[32];
  // A gap of 65.23 s is 6523 hundredths: 1 minute and a rest of 523, written "+1:05.23".
  const long minutes = hundredths / 6000;
  const long rest = hundredths % 6000;
  if (minutes > 0)
    std::snprintf(text, sizeof text, "+%ld:%02ld.%02ld", minutes, rest / 100, rest % 100);
  else
    std::snprintf(text, sizeof text, "+%ld.%02ld", rest / 100, rest % 100);
  return text;
}

}  // namespace Positioning
