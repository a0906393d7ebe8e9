#include <gtest/gtest.h>

#include <map>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

namespace {

std::vector<double> times(const std::vector<nlohmann::json>& trace, const std::string& event) {
  std::vector<double> out;
  for (const auto& line : trace)
    if (line["event"] == event) out.push_back(line["t"].get<double>());
  return out;
}

}  // namespace

// A whole race on each level with the good autopilot, checked through its trace.
TEST(HeadlessRace, TheGoodAutopilotFinishesEveryLevelOnTheRaceTimeline) {
  for (int level : {2, 3, 4}) {
    const std::string trace = e2e::tempFile("race" + std::to_string(level) + ".jsonl");
    const auto run = runGame("--headless --level " + std::to_string(level) +
                             " --autopilot --seed 1 --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = e2e::readTrace(trace);
    const auto camera = times(lines, "ONStartCameraSwitch");
    const auto start = times(lines, "ONLevelStart");
    const auto laps = times(lines, "ONLapPointPassed");
    const auto ended = times(lines, "ONRaceEnded");
    const auto stop = times(lines, "ONRaceEndStop");
    ASSERT_EQ(camera.size(), 1u) << level;
    EXPECT_NEAR(camera[0], 1.0, 1.0 / 60) << "1 s after the level starts";
    ASSERT_EQ(start.size(), 1u);
    EXPECT_NEAR(start[0] - camera[0], 3.55, 3.0 / 60) << "the count-down";
    ASSERT_EQ(laps.size(), 2u) << "two laps, level " << level;
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], laps[1]) << "the last crossing ends the race";
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_NEAR(stop[0] - ended[0], 1.5, 1.5 / 60);
    const double raceTime = ended[0] - start[0];
    EXPECT_GT(raceTime, 70.0) << level;
    EXPECT_LT(raceTime, 120.0) << level;
    std::filesystem::remove(trace);
  }
}

namespace {

std::vector<int> sceneLoads(const std::vector<nlohmann::json>& trace) {
  std::vector<int> out;
  for (const auto& line : trace)
    if (line["event"] == "SceneLoaded") out.push_back(line["scene"].get<int>());
  return out;
}

}  // namespace

// The whole loop: start-up, a won level leading on to the next; a lost level retried.
TEST(HeadlessRace, TheLevelLoopLeadsOnAfterAWinAndRetriesAfterALoss) {
  struct Case {
    const char* pilot;
    int level;
    bool won;
    std::vector<int> loads;  // build indices in load order
  } cases[] = {{"good", 0, true, {0, 2, 3}}, {"poor", 3, false, {3, 3}}};
  for (const Case& c : cases) {
    const std::string trace = e2e::tempFile(std::string("loop_") + c.pilot + ".jsonl");
    const std::string report = e2e::tempFile(std::string("loop_") + c.pilot + ".json");
    const auto run =
        runGame("--headless --level " + std::to_string(c.level) + " --autopilot=" + c.pilot +
                " --levels 2 --seed 1 --trace " + trace + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = e2e::readTrace(trace);
    // The run may end on the load that the last end screen's button starts.
    auto loads = sceneLoads(lines);
    ASSERT_GE(loads.size(), c.loads.size()) << c.pilot;
    loads.resize(c.loads.size());
    EXPECT_EQ(loads, c.loads) << c.pilot;
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    ASSERT_GE(json["levels"].size(), 1u);
    EXPECT_EQ(json["levels"][0]["result"], c.won ? "success" : "fail") << c.pilot;
    std::filesystem::remove(trace);
    std::filesystem::remove(report);
  }
}
