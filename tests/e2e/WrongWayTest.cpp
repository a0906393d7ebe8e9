// Turned round on the course, the player sees "WRONG WAY"; holding R puts the craft back on
// the course and the sign goes. Keys held through --hold-key, as a player would hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/RunGame.h"

namespace {

using nlohmann::json;

// The wrong-way sign's effective alpha at 8, 10 and 13 s of game time.
std::map<int, double> signAlpha(const std::string& holds) {
  const std::string dump = e2e::tempFile("wrongway_" + std::to_string(holds.size()) + ".json");
  const e2e::Run run = e2e::runGame("--headless --level 2 --seed 3 --frames 900 --ui-dump " +
                                    dump + " --at 8 --at 10 --at 13 " + holds,
                                    // the user's settings (steering sensitivity) kept out
                                    "XDG_CONFIG_HOME=" + e2e::tempFile("no_config"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::map<int, double> alpha;
  const json doc = e2e::readJson(dump);
  std::filesystem::remove(dump);
  for (const json& snapshot : doc)
    for (const json& e : snapshot["elements"])
      if (e["path"] == "HUD/WrongWay")
        alpha[static_cast<int>(snapshot["t"].get<double>() + 0.5)] = e["alpha"].get<double>();
  return alpha;
}

TEST(WrongWay, TurnedRoundShowsTheSignAndTheWayBackTakesItAway) {
  // The race starts near 4.5 s; D held from 5 s turns the craft round.
  const auto plain = signAlpha("");
  EXPECT_EQ(plain, (std::map<int, double>{{8, 0.0}, {10, 0.0}, {13, 0.0}}));
  const auto turned = signAlpha("--hold-key D:5:2.2");
  EXPECT_EQ(turned.at(8), 1.0);
  EXPECT_EQ(turned.at(13), 1.0) << "still the wrong way";
  const auto back = signAlpha("--hold-key D:5:2.2 --hold-key R:11:1.2");
  EXPECT_EQ(back.at(10), 1.0);
  EXPECT_EQ(back.at(13), 0.0) << "back on the course, facing its way";
}

TEST(WrongWay, BadHeldKeysAreRefused) {
  for (const char* bad : {"--hold-key R", "--hold-key R:1", "--hold-key :1:2",
                          "--hold-key Nope:1:2", "--hold-key R:-1:2"}) {
    const e2e::Run run = e2e::runGame(std::string("--headless --level 2 --frames 2 ") + bad);
    EXPECT_EQ(run.exitCode, 2) << bad << "\n" << run.output;
  }
}

}  // namespace
