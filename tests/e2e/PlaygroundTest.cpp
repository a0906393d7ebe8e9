// The playground (build index 1) run whole: its slalom played by the pilot reaches the finish
// and the level ends as a success; left alone, the slalom drifts into the first gate's buoys
// and the level ends as failed.
#include <gtest/gtest.h>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

namespace {

std::vector<nlohmann::json> levelEnds(const std::vector<nlohmann::json>& trace) {
  std::vector<nlohmann::json> out;
  for (const auto& line : trace)
    if (line["event"] == "ONLevelEnd") out.push_back(line);
  return out;
}

TEST(Playground, ThePilotThreadsTheGatesAndReachesTheFinishIn600Frames) {
  const std::string trace = e2e::tempFile("playground.jsonl");
  const auto run =
      runGame("--headless --level 1 --frames 600 --autopilot --stats --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto lines = e2e::readTrace(trace);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["event"], "SceneLoaded");
  EXPECT_EQ(lines[0]["scene"], 1);
  const auto ends = levelEnds(lines);
  ASSERT_EQ(ends.size(), 1u) << run.output;
  EXPECT_EQ(ends[0]["payload"], true) << "the finish, not a buoy";
  EXPECT_LT(ends[0]["frame"].get<int>(), 600);
  EXPECT_EQ(ends[0]["scene"], 1);
}

TEST(Playground, LeftAloneTheSlalomDriftsIntoTheFirstGateAndFails) {
  const std::string trace = e2e::tempFile("playground_alone.jsonl");
  const auto run = runGame("--headless --level 1 --frames 300 --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto ends = levelEnds(e2e::readTrace(trace));
  ASSERT_EQ(ends.size(), 1u) << run.output;
  EXPECT_EQ(ends[0]["payload"], false);
  // The first row is 20 m out at 14 m/s, and the failure comes 1.5 s after the hit.
  EXPECT_NEAR(ends[0]["t"].get<double>(), 20.0 / 14.0 + 1.5, 0.25);
}

}  // namespace
