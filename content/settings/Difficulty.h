#pragma once
// How hard the rivals race. Normal is the course exactly as its level file has it; Easy and
// Hard scale the rivals' start and cruising speeds (and so their nitro and catch-up speeds,
// which follow the cruising speed). The player's craft is never touched. A level takes the
// difficulty when it is built, so a change in the settings applies from the next race.
#include <array>
#include <optional>
#include <string_view>

namespace content {

struct LevelData;

enum class Difficulty { Easy, Normal, Hard };

inline constexpr std::array<std::string_view, 3> kDifficultyNames{"Easy", "Normal", "Hard"};

std::string_view difficultyName(Difficulty difficulty);
// The difficulty of that name, written exactly so; nullopt for any other text.
std::optional<Difficulty> difficultyNamed(std::string_view name);
// [Limit: > 0] factor on the rivals' speeds: 1 at Normal
float rivalSpeedFactor(Difficulty difficulty);
// The level's rivals at the difficulty (at Normal the level is left as it is).
void applyDifficulty(LevelData& level, Difficulty difficulty);

}  // namespace content
