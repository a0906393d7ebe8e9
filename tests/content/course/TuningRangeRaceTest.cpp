// The ends of the level files' tuning ranges give races that finish: each course is raced
// in-process by the good pilot with the player's speed, nitro and turn rate and the rivals'
// speeds and turn rates at the corners of what the loader accepts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/AudioAssets.h"
#include "content/BuildList.h"
#include "content/autopilot/Autopilot.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementAlt.h"

namespace {

namespace fs = std::filesystem;

struct Corner {
  const char* name;
  float speed, nitro, turn;     // the player's
  float rivalSpeed, rivalTurn;  // every rival's
};

const Corner kCorners[] = {
    {"slowest, turning slowly", 14.0f, 1.0f, 90.0f, 10.0f, 5.0f},
    {"fastest, turning slowly", 18.0f, 1.8f, 90.0f, 24.0f, 5.0f},
    {"slow with full nitro, turning fast", 14.0f, 1.8f, 200.0f, 24.0f, 20.0f},
    {"fast without nitro, turning fast", 18.0f, 1.0f, 200.0f, 10.0f, 20.0f},
};

// A copy of the built assets whose first race level is `level` retuned.
std::string retunedAssets(const std::string& levelFile, const Corner& c) {
  const fs::path dir = fs::path(::testing::TempDir()) / "wr_tuning_assets";
  fs::remove_all(dir);
  fs::copy(WR_ASSET_DIR, dir, fs::copy_options::recursive);
  nlohmann::json level =
      nlohmann::json::parse(std::ifstream(fs::path(WR_ASSET_DIR) / "levels" / levelFile));
  level["tuning"]["player"]["moveSpeed"] = c.speed;
  level["tuning"]["player"]["nosModifier"] = c.nitro;
  level["tuning"]["player"]["rotationSpeed"] = c.turn;
  for (auto& o : level["opponents"]) {
    o["startSpeed"] = c.rivalSpeed;
    o["moveSpeed"] = c.rivalSpeed;
    o["rotationSpeed"] = c.rivalTurn;
  }
  std::ofstream(dir / "levels" / content::levelFileName(content::kFirstRaceBuildIndex))
      << level.dump();
  return dir.string();
}

}  // namespace

TEST(TuningRange, RacesAtTheEndsOfTheRangesFinish) {
  for (const char* file : {"level1.json", "level2.json", "level3.json"})
    for (const Corner& c : kCorners) {
      SCOPED_TRACE(testing::Message() << file << ", " << c.name);
      ASSERT_EQ(setenv("WAKERIDER_ASSETS", retunedAssets(file, c).c_str(), 1), 0);
      const int scene = content::kFirstRaceBuildIndex;
      content::LevelData level;
      std::string error;
      ASSERT_TRUE(content::loadLevel(
          content::assetDirectory() + "/levels/" + content::levelFileName(scene), level, error))
          << error;

      engine::seedGlobalRandom(1);
      engine::Runtime r;
      content::registerBuildList(r.scenes());
      r.start(scene);
      auto* player = r.findComponent<Player::PlayerMovementAlt>();
      ASSERT_TRUE(player && player->joystick);
      auto& pilot = r.createObject("Pilot").addComponent<content::Autopilot>();
      pilot.course = content::buildCourseLayout(level).centreLine;
      pilot.craft = &player->object();
      pilot.joystick = player->joystick;
      // Twice the time of the laps at the slowest cruising speed, and the start.
      const double limit = 30.0 + 2.0 * level.totalLapCount * pilot.course.lapLength() / 14.0;
      while (!player->raceEnded() && r.time().time < limit) r.runFrame(1.0f / 60.0f);
      EXPECT_TRUE(player->raceEnded()) << "no finish within " << limit << " s";
    }
}
