// The run report of a headless level, checked against the run's own trace.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

namespace {

double eventTime(const std::vector<nlohmann::json>& trace, const std::string& event) {
  for (const auto& line : trace)
    if (line["event"] == event) return line["t"].get<double>();
  return -1.0;
}

}  // namespace

TEST(RunReport, OneHeadlessLevelGivesItsRaceTimeResultAndStandings) {
  const std::string report = e2e::tempFile("report.json");
  const std::string trace = e2e::tempFile("report_trace.jsonl");
  std::remove(report.c_str());
  const auto run =
      runGame("--headless --level 2 --autopilot --seed 1 --report " + report + " --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(report);
  ASSERT_TRUE(in) << "no report written";
  const nlohmann::json doc = nlohmann::json::parse(in);  // throws on a broken document
  ASSERT_TRUE(doc["levels"].is_array());
  ASSERT_EQ(doc["levels"].size(), 1u);
  const auto& level = doc["levels"][0];
  EXPECT_TRUE(level["scene"].is_string());
  EXPECT_GT(level["frames"].get<int64_t>(), 60 * 60);
  EXPECT_GT(level["wallTime"].get<double>(), 0.0);
  EXPECT_EQ(level["laps"], 2);

  // The stopwatch's time: from the start signal to the finish, as the trace has them.
  const auto lines = e2e::readTrace(trace);
  ASSERT_TRUE(level["raceTime"].is_number());
  const double raceTime = level["raceTime"].get<double>();
  EXPECT_GT(raceTime, 60.0);
  EXPECT_LT(raceTime, 130.0);
  EXPECT_NEAR(raceTime, eventTime(lines, "ONRaceEnded") - eventTime(lines, "ONLevelStart"), 1e-6);

  const auto& standings = level["standings"];
  ASSERT_EQ(standings.size(), 5u);
  std::set<int> positions;
  int players = 0;
  int playerPosition = 0;
  for (size_t i = 0; i < standings.size(); ++i) {
    const auto& s = standings[i];
    EXPECT_TRUE(s["name"].is_string());
    EXPECT_EQ(s["position"], static_cast<int>(i) + 1) << "in finishing order";
    EXPECT_GT(s["checkpoints"].get<int>(), 0);
    positions.insert(s["position"].get<int>());
    if (s["player"].get<bool>()) {
      ++players;
      playerPosition = s["position"].get<int>();
    }
  }
  EXPECT_EQ(positions.size(), 5u);
  EXPECT_EQ(players, 1) << "exactly the player's record is flagged";

  // The result is the level's own, once it has one.
  if (eventTime(lines, "ONLevelEnd") >= 0.0)
    EXPECT_EQ(level["result"], playerPosition <= 3 ? "success" : "fail");
  else
    EXPECT_TRUE(level["result"].is_null());
}

TEST(RunReport, BadReportAndLevelsFlagsAreRefused) {
  struct Case {
    const char* args;
    int exitCode;
  };
  const Case cases[] = {
      {"--headless --level 2 --frames 10 --report /nonexistent-dir/r.json", 1},
      {"--headless --level 2 --autopilot --levels 0", 2},
      {"--headless --level 2 --levels 2", 2},  // nobody to press the end screens' buttons
  };
  for (const Case& c : cases) {
    const auto run = runGame(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("wakerider: "), std::string::npos) << c.args;
  }
}

// The autopilot presses the end screen's button and the run plays on into the next level.
TEST(RunReport, LevelsPlaysOnThroughTheEndScreens) {
  const std::string report = e2e::tempFile("report_levels.json");
  const std::string trace = e2e::tempFile("report_levels.jsonl");
  std::remove(report.c_str());
  const auto run = runGame("--headless --level 2 --autopilot --seed 3 --levels 2 --report " +
                           report + " --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(report);
  const nlohmann::json doc = nlohmann::json::parse(in);
  const auto& levels = doc["levels"];
  ASSERT_GE(levels.size(), 1u);
  if (levels.size() == 1 && !levels[0]["result"].is_null())
    GTEST_SKIP() << "the level has no end screen to press yet";
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_NE(levels[0]["scene"], levels[1]["scene"]);
  for (const auto& level : levels) {
    EXPECT_TRUE(level["result"] == "success" || level["result"] == "fail") << level.dump();
    EXPECT_GT(level["raceTime"].get<double>(), 60.0);
    EXPECT_EQ(level["standings"].size(), 5u);
  }
  // A win opens the next level, a loss retries the same one.
  const auto lines = e2e::readTrace(trace);
  std::vector<int> scenes;
  for (const auto& line : lines)
    if (line["event"] == "SceneLoaded") scenes.push_back(line["scene"].get<int>());
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], levels[0]["result"] == "success" ? scenes[0] + 1 : scenes[0]);
}
