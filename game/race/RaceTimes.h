#pragma once
// How the standings write a racer's race time and its gap to the winner, on the end-of-race
// panel and in the printed standings alike.
#include <optional>
#include <string>

namespace Positioning {

// "mm:ss:ff" as the stopwatch shows it; "--" for a racer still on the course.
std::string RaceTimeText(std::optional<float> seconds);
// "+s.ff" behind the winner ("+m:ss.ff" from a minute); empty for the winner itself and for
// a racer without a time.
std::string GapText(std::optional<float> seconds, std::optional<float> winnerSeconds);

}  // namespace Positioning
