// Pausing stops game time and nothing else: a race paused during the count-down, resumed,
// restarted from the pause panel and finished is the same race as one never paused, its
// frames later by the paused frames and every game time, event and payload the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/RunGame.h"

namespace {

using nlohmann::json;

std::vector<json> trace(const std::string& name, const std::string& script) {
  const std::string path = e2e::tempFile("pause_" + name + ".jsonl");
  const e2e::Run run =
      e2e::runGame("--headless --level 2 --autopilot --seed 3 --trace " + path + " " + script);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<json> lines = e2e::readTrace(path);
  std::filesystem::remove(path);
  return lines;
}

// Paused from 1.5 s of game time for 2 s: 120 frames at the headless 1/60 s.
constexpr double kPauseAt = 1.5;
constexpr int kPausedFrames = 120;
constexpr double kRestartAt = 10.0;

TEST(PauseTrace, PausedRaceIsTheSameRaceShiftedByThePausedFrames) {
  const std::vector<json> plain = trace("plain", "--restart-at 10");
  const std::vector<json> paused = trace("paused", "--pause-at 1.5:2 --restart-at 10");
  ASSERT_EQ(paused.size(), plain.size());

  // The restart happened, and the restarted race was raced to its end.
  int loads = 0;
  for (const json& line : plain) loads += line["event"] == "SceneLoaded" ? 1 : 0;
  EXPECT_EQ(loads, 2);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.back()["event"], "ONLevelEnd");
  // The pause fell in the count-down.
  bool startedAfterPause = false;
  for (const json& line : plain)
    if (line["event"] == "ONLevelStart" && line["t"].get<double>() > kPauseAt)
      startedAfterPause = true;
  EXPECT_TRUE(startedAfterPause);

  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE("trace line " + std::to_string(i) + ": " + plain[i].dump());
    json a = plain[i], b = paused[i];
    const int shift = a["t"].get<double>() > kPauseAt ? kPausedFrames : 0;
    EXPECT_EQ(b["frame"].get<int>() - a["frame"].get<int>(), shift);
    a.erase("frame");
    b.erase("frame");
    EXPECT_EQ(a, b);
  }
}

TEST(PauseTrace, RestartChangesNothingBeforeIt) {
  const std::vector<json> plain = trace("norestart", "");
  const std::vector<json> restarted = trace("restart", "--restart-at 10");
  size_t load = 1;  // the restart's scene load, after the first one
  while (load < restarted.size() && restarted[load]["event"] != "SceneLoaded") ++load;
  ASSERT_LT(load, restarted.size());
  EXPECT_EQ(restarted[load]["scene"], 2);
  EXPECT_NEAR(restarted[load]["t"].get<double>(), kRestartAt, 0.05);
  ASSERT_GE(plain.size(), load);
  for (size_t i = 0; i < load; ++i) EXPECT_EQ(plain[i], restarted[i]) << "line " << i;
}

// A headless run whose game time stands still for good (a settings panel left open, a pause
// longer than any race) ends by the same rule as a stuck race, counted in frames, with its one
// line; both once ran until killed.
TEST(PauseTrace, AHeadlessRunWhoseGameTimeStandsStillEnds) {
  for (const char* still : {"--settings-at 10", "--pause-at 10:1e300"}) {
    const std::string report = e2e::tempFile("still.json");
    const e2e::Run run = e2e::runGame(
        std::string("--headless --level 2 --autopilot --seed 3 --report ") + report + " " + still,
        {}, 120);
    EXPECT_EQ(run.exitCode, 0) << still << "\n" << run.output;
    const auto lines = e2e::linesStartingWith(run.output, "wakerider: ");
    ASSERT_EQ(lines.size(), 1u) << still << "\n" << run.output;
    EXPECT_NE(lines[0].find("36000 frames"), std::string::npos) << lines[0];
    const json level = e2e::readJson(report)["levels"][0];
    EXPECT_TRUE(level["result"].is_null()) << "no result: " << level.dump();
    // Stopped one stall after the start signal, not before.
    EXPECT_GT(level["frames"].get<int>(), 36000);
    EXPECT_LT(level["frames"].get<int>(), 36000 + 10 * 60);
    std::filesystem::remove(report);
  }
}

TEST(PauseTrace, BadScriptedPausesAreRefused) {
  for (const char* bad : {"--pause-at 3", "--pause-at 3:", "--pause-at :2", "--pause-at -1:2",
                          "--pause-at 1:x", "--restart-at nan", "--restart-at -2"}) {
    const e2e::Run run = e2e::runGame(std::string("--headless --level 2 ") + bad);
    EXPECT_EQ(run.exitCode, 2) << bad << "\n" << run.output;
    EXPECT_EQ(e2e::linesStartingWith(run.output, "wakerider: ").size(), 1u) << run.output;
  }
}

}  // namespace
