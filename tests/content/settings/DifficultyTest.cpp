#include <gtest/gtest.h>

#include "content/course/LevelData.h"
#include "content/settings/Difficulty.h"

using content::Difficulty;

// The rivals' pace is the only thing a difficulty changes: Normal leaves the level exactly as
// its file has it (so the race is the same race), Easy slows and Hard quickens every rival's
// start and cruising speed by one factor, and the player's craft is never touched.
TEST(Difficulty, ScalesTheRivalsOnlyAndNormalIsTheLevelAsMade) {
  content::LevelData made;
  made.opponents.resize(2);
  made.opponents[0].startSpeed = 17.0f;
  made.opponents[0].moveSpeed = 15.0f;
  made.opponents[1].startSpeed = 19.5f;
  made.opponents[1].moveSpeed = 16.25f;
  for (const Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
    SCOPED_TRACE(std::string(content::difficultyName(d)));
    content::LevelData level = made;
    content::applyDifficulty(level, d);
    const float f = content::rivalSpeedFactor(d);
    for (size_t i = 0; i < made.opponents.size(); ++i) {
      EXPECT_EQ(level.opponents[i].startSpeed, made.opponents[i].startSpeed * f);
      EXPECT_EQ(level.opponents[i].moveSpeed, made.opponents[i].moveSpeed * f);
      EXPECT_EQ(level.opponents[i].rotationSpeed, made.opponents[i].rotationSpeed);
    }
    EXPECT_EQ(level.player.moveSpeed, made.player.moveSpeed);
    EXPECT_EQ(content::difficultyNamed(content::difficultyName(d)), d) << "names round-trip";
  }
  EXPECT_EQ(content::rivalSpeedFactor(Difficulty::Normal), 1.0f);
  EXPECT_LT(content::rivalSpeedFactor(Difficulty::Easy), 1.0f);
  EXPECT_GT(content::rivalSpeedFactor(Difficulty::Hard), 1.0f);
  for (const char* other : {"", "easy", "HARD", "Normal ", "Medium"})
    EXPECT_FALSE(content::difficultyNamed(other)) << other;
}
