// A place is earned: runs that steer carelessly or slyly (turning round, circling by the
// start, the way back after circling) are checked through their report and trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

namespace {

struct Verdict {
  int place = 0;
  int finishedBefore = 0;
  bool finished = false;
};

// The player's place, and how many rivals' race times are under the player's.
Verdict verdictOf(const nlohmann::json& level) {
  Verdict v;
  double mine = 0.0;
  for (const auto& row : level["standings"])
    if (row["player"].get<bool>()) {
      v.place = row["position"].get<int>();
      v.finished = row["time"].is_number();
      if (v.finished) mine = row["time"].get<double>();
    }
  for (const auto& row : level["standings"])
    if (!row["player"].get<bool>() && row["time"].is_number() &&
        (!v.finished || row["time"].get<double>() < mine))
      ++v.finishedBefore;
  return v;
}

std::vector<double> eventTimes(const std::vector<nlohmann::json>& trace, const std::string& e) {
  std::vector<double> out;
  for (const auto& line : trace)
    if (line["event"] == e) out.push_back(line["t"].get<double>());
  return out;
}

}  // namespace

TEST(FairRace, CarelessAndSlyRunsArePlacedByTheirFinish) {
  struct Case {
    const char* name;
    const char* args;
    double noLapBefore;  // [Units: s] game time: no lap may count before it (circling)
  } const cases[] = {
      {"a careless new player", "--seed 600 --autopilot=random", 0.0},
      {"four U-turns, then hands off",
       "--seed 1 --hold-key A:12:1.9 --hold-key D:16:1.9 --hold-key A:20:1.9 "
       "--hold-key D:24:1.9",
       0.0},
      // Let go after circling, the craft may run on the wrong way: R puts it back on course.
      {"circling by the grid", "--seed 3 --hold-key D:4.5:400 --hold-key R:405:1.5", 404.5},
      {"circling, then the way back", "--seed 1 --hold-key D:6:40 --hold-key R:50:1.5", 0.0},
  };
  for (const Case& c : cases) {
    const std::string report = e2e::tempFile("fair_report.json");
    const std::string trace = e2e::tempFile("fair_trace.jsonl");
    const auto run = runGame(std::string("--headless --level 2 ") + c.args + " --report " +
                             report + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
    const auto doc = e2e::readJson(report);
    ASSERT_EQ(doc["levels"].size(), 1u) << c.name;
    const auto& level = doc["levels"][0];
    const Verdict v = verdictOf(level);
    ASSERT_TRUE(v.finished) << c.name << ": every one of these runs finishes in the end";
    EXPECT_EQ(v.place, v.finishedBefore + 1) << c.name << "\n" << run.output;
    EXPECT_NE(level["result"], "success") << c.name << ": none of these races is won\n"
                                          << run.output;
    for (double t : eventTimes(e2e::readTrace(trace), "ONLapPointPassed"))
      EXPECT_GE(t, c.noLapBefore) << c.name << ": a lap without going round";
    std::remove(report.c_str());
    std::remove(trace.c_str());
  }
}

// Normal is the game as the level files have it, the same race as without the flag. Easy
// slows the rivals: a poor pilot who comes last at Normal reaches the top three; Hard
// quickens them: a good pilot places lower than at Normal. The player's own pace is untouched:
// the race time moves only by the bumps of rivals met at other moments (a few tenths each).
TEST(FairRace, TheDifficultyPacesTheRivalsOnly) {
  struct Outcome {
    std::string trace;
    int place = 0;
    double raceTime = 0.0;
  };
  auto race = [](const std::string& pilot, const std::string& flag) {
    const std::string report = e2e::tempFile("pace.json");
    const std::string trace = e2e::tempFile("pace.jsonl");
    const auto run = runGame("--headless --level 3 --seed 4 --autopilot=" + pilot + " " + flag +
                             " --report " + report + " --trace " + trace);
    EXPECT_EQ(run.exitCode, 0) << flag << "\n" << run.output;
    Outcome out;
    std::ifstream in(trace);
    out.trace.assign(std::istreambuf_iterator<char>(in), {});
    const auto level = e2e::readJson(report)["levels"][0];
    out.place = verdictOf(level).place;
    out.raceTime = level["raceTime"].get<double>();
    std::remove(report.c_str());
    std::remove(trace.c_str());
    return out;
  };
  const Outcome poor = race("poor", ""), poorNormal = race("poor", "--difficulty Normal");
  EXPECT_EQ(poor.trace, poorNormal.trace) << "Normal is the same race";
  EXPECT_EQ(poor.place, 5);
  const Outcome poorEasy = race("poor", "--difficulty Easy");
  EXPECT_LE(poorEasy.place, 3);
  EXPECT_NEAR(poorEasy.raceTime, poor.raceTime, 1.5) << "the player's own pace";
  const Outcome good = race("good", ""), goodHard = race("good", "--difficulty Hard");
  EXPECT_GT(goodHard.place, good.place);
  EXPECT_NEAR(goodHard.raceTime, good.raceTime, 1.5);
}
