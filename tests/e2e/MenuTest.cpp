// The title menu in whole runs: keys held as a player would press them lead from the logo
// through the menu into a time trial of the second course, raced alone, with a split at the
// lap line against the best trial that the player's file keeps, and the trial's end screen.
// A headless run without --menu goes from the logo into the first race, as it always has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/RunGame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Down to Time Trial, Enter, Down to the second course, Enter.
const std::string kToSecondCourseTrial =
    "--headless --menu --seed 4 --hold-key Down:2.5:0.1 --hold-key Enter:3:0.1 "
    "--hold-key Down:3.5:0.1 --hold-key Enter:4:0.1";

const json* element(const json& dump, const std::string& path) {
  for (const json& e : dump["elements"])
    if (e["path"] == path) return &e;
  return nullptr;
}

double firstTime(const std::vector<json>& trace, const std::string& event) {
  for (const json& line : trace)
    if (line["event"] == event) return line["t"].get<double>();
  return -1.0;
}

}  // namespace

TEST(TitleMenu, KeysLeadFromTheLogoIntoATimeTrialRacedAloneWithItsSplit) {
  const fs::path config = e2e::tempFile("menu_config");
  fs::remove_all(config);
  fs::create_directories(config / "wakerider");
  const std::string kept =
      R"({"format": "wakerider-best-times", "version": 1, "courses": {"Palm Lagoon, 2 laps": 1},
          "timeTrials": {"Palm Lagoon, 2 laps": {"laps": [1.5, 3.0]}}})";
  std::ofstream(config / "wakerider" / "best-times.json") << kept;
  const std::string env = "XDG_CONFIG_HOME=" + config.string();

  const std::string tracePath = e2e::tempFile("menu_trace.jsonl");
  const std::string reportPath = e2e::tempFile("menu_report.json");
  const std::string dumpPath = e2e::tempFile("menu_dump.json");
  e2e::Run run = e2e::runGame(kToSecondCourseTrial + " --trace " + tracePath + " --report " +
                                  reportPath + " --ui-dump " + dumpPath + " --at 3.7",
                              env);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<json> trace = e2e::readTrace(tracePath);
  int loads = 0;
  for (const json& line : trace) {
    if (line["event"] == "SceneLoaded" && ++loads == 2) {
      EXPECT_EQ(line["scene"], 3) << "the second course, from the course choice";
    }
  }
  EXPECT_EQ(loads, 2) << "the start-up scene, then the trial; the menu waited for the keys";
  const json report = e2e::readJson(reportPath);
  ASSERT_EQ(report["levels"].size(), 1u);
  const json& standings = report["levels"][0]["standings"];
  ASSERT_EQ(standings.size(), 1u) << "no rivals: " << standings;
  EXPECT_TRUE(standings[0]["player"].get<bool>());
  // The course choice at 3.7 s, with its best trial from the file.
  const json choice = e2e::readJson(dumpPath)[0];
  const json* best = element(choice, "CourseChoicePanel/Frame/CourseButton2/BestTime");
  ASSERT_TRUE(best) << choice.dump();
  EXPECT_EQ((*best)["text"], "BEST 00:03:00");
  EXPECT_EQ((*element(choice, "CourseChoicePanel/Frame/CourseButton1/BestTime"))["text"],
            "NO TIME YET");

  // The same run, seen just after the first lap line and on the trial's end screen.
  const double lap = firstTime(trace, "ONLapPointPassed");
  const double end = firstTime(trace, "ONLevelEnd");
  ASSERT_GT(lap, 0.0);
  ASSERT_GT(end, lap);
  run = e2e::runGame(kToSecondCourseTrial + " --ui-dump " + dumpPath + " --at " +
                         std::to_string(lap + 0.5) + " --at " + std::to_string(lap + 2.5) +
                         " --at " + std::to_string(end + 1.5),
                     env);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json dumps = e2e::readJson(dumpPath);
  const json* split = element(dumps[0], "HUD/LapSplit/Split");
  ASSERT_TRUE(split);
  const std::string text = (*split)["text"];
  EXPECT_EQ(text.substr(0, 1), "+") << text << ": behind a best of 1.5 s";
  EXPECT_EQ((*element(dumps[0], "HUD/LapSplit"))["alpha"], 1.0);
  EXPECT_EQ((*element(dumps[0], "HUD/Placement/Total"))["text"], "/1") << "a field of one";
  EXPECT_TRUE(element(dumps[0], "HUD/Minimap/You"));
  EXPECT_FALSE(element(dumps[0], "HUD/Minimap/Rival1"));
  EXPECT_EQ((*element(dumps[1], "HUD/LapSplit"))["alpha"], 0.0) << "gone after about 2 s";
  const json* time = element(dumps[2], "TrialEndPanel/Frame/Time");
  ASSERT_TRUE(time) << "the trial's end screen";
  EXPECT_EQ((*time)["text"].get<std::string>().rfind("TIME ", 0), 0u);
  EXPECT_EQ((*element(dumps[2], "TrialEndPanel/Frame/Best"))["text"], "BEST 00:03:00");
  EXPECT_FALSE(element(dumps[2], "HUD/SuccessScreen")) << "not the race's end screens";

  // A headless run never writes the player's files.
  std::ifstream in(config / "wakerider" / "best-times.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
  for (const std::string& p : {tracePath, reportPath, dumpPath}) fs::remove(p);
  fs::remove_all(config);
}

TEST(TitleMenu, AHeadlessRunWithoutTheFlagGoesFromTheLogoIntoTheFirstRace) {
  const std::string tracePath = e2e::tempFile("nomenu_trace.jsonl");
  const std::string dumpPath = e2e::tempFile("nomenu_dump.json");
  const e2e::Run run = e2e::runGame("--headless --seed 4 --frames 200 --trace " + tracePath +
                                    " --ui-dump " + dumpPath + " --at 1.5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<json> trace = e2e::readTrace(tracePath);
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[1]["event"], "SceneLoaded");
  EXPECT_EQ(trace[1]["scene"], 2);
  EXPECT_NEAR(trace[1]["t"].get<double>(), 2.0, 0.02);
  const json dump = e2e::readJson(dumpPath)[0];
  EXPECT_TRUE(element(dump, "StartupCanvas/PlaygroundHint")) << "the start-up screen as it was";
  EXPECT_FALSE(element(dump, "TitlePanel"));
  fs::remove(tracePath);
  fs::remove(dumpPath);
}
