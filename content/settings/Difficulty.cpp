/*
 * Maps difficulties to names and speed factors, and scales a level's rivals in place.
 */
#include "content/settings/Difficulty.h"

#include "content/course/LevelData.h"

namespace content {

std::string_view difficultyName(Difficulty difficulty) {
  // The enum's value is the index, so kDifficultyNames must keep the enum's order.
  return kDifficultyNames[static_cast<size_t>(difficulty)];
}

std::optional<Difficulty> difficultyNamed(std::string_view name) {
  for (size_t i = 0; i < kDifficultyNames.size(); ++i)
    if (kDifficultyNames[i] == name) return static_cast<Difficulty>(i);
  return std::nullopt;
}

float rivalSpeedFactor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return 0.93f;
    case Difficulty::Hard:
      return 1.08f;
    case Difficulty::Normal:
      break;
  }
  return 1.0f;
}

void applyDifficulty(LevelData& level, Difficulty difficulty) {
  if (difficulty == Difficulty::Normal) return;
  const float factor = rivalSpeedFactor(difficulty);
  // The factor multiplies what is already there, so apply it once per loaded level: 10 becomes 9.3
  // on Easy, and a second call would give 8.649.
  for (auto& rival : level.opponents) {
    rival.startSpeed *= factor;
    rival.moveSpeed *= factor;
  }
}

}  // namespace content
