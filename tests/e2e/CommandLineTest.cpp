#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

TEST(CommandLine, BadFlagsAndValuesPrintOneLineAndExitWithTwo) {
  for (const char* args : {"--bogus", "--level x", "--level -1", "--frames 0", "--seed",
                           "--level 99 --headless", "--mute --audio-out a.wav --headless", "--at 3",
                           "--headless --ui-dump u.json", "--screenshot s.png --at -1"}) {
    const auto run = runGame(args);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << "\n"
                                                                         << run.output;
  }
}

TEST(CommandLine, HelpListsTheFlags) {
  const auto run = runGame("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* flag :
       {"--headless", "--level", "--frames", "--seed", "--trace", "--audio-out", "--mute"})
    EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, HeadlessTraceStartsWithTheStartupScene) {
  const std::string trace = e2e::tempFile("trace.jsonl");
  const auto run = runGame("--headless --level 0 --frames 300 --trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto lines = e2e::readTrace(trace);
  ASSERT_FALSE(lines.empty());
  const auto& first = lines.front();
  EXPECT_EQ(first["event"], "SceneLoaded");
  EXPECT_EQ(first["scene"], 0);
  EXPECT_EQ(first["frame"], 0);
  for (const auto& line : lines)
    for (const char* key : {"t", "frame", "scene", "event", "payload"})
      EXPECT_TRUE(line.contains(key)) << line.dump();
  std::filesystem::remove(trace);
}

TEST(CommandLine, TheSameSeedGivesTheSameTrace) {
  const std::string a = e2e::tempFile("seed_a.jsonl"), b = e2e::tempFile("seed_b.jsonl");
  ASSERT_EQ(runGame("--headless --level 2 --frames 600 --seed 7 --trace " + a).exitCode, 0);
  ASSERT_EQ(runGame("--headless --level 2 --frames 600 --seed 7 --trace " + b).exitCode, 0);
  EXPECT_EQ(e2e::readTrace(a), e2e::readTrace(b));
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

TEST(CommandLine, TheUiDumpShowsTheHudAtEachTimeAsked) {
  const std::string dump = e2e::tempFile("ui.json");
  const auto run = runGame("--headless --level 2 --autopilot --seed 1 --frames 1900 --ui-dump " +
                           dump + " --at 30 --at 2.5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(dump);
  const auto json = nlohmann::json::parse(in);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_NEAR(json[0]["t"].get<double>(), 2.5, 1.0 / 60) << "in time order";
  auto find = [](const nlohmann::json& elements, const std::string& path) {
    for (const auto& e : elements)
      if (e["path"] == path) return e;
    return nlohmann::json();
  };
  const auto countDown = find(json[0]["elements"], "HUD/CountDown/Label");
  EXPECT_EQ(countDown["text"], "3");
  EXPECT_EQ(find(json[0]["elements"], "HUD/LapDisplay")["alpha"], 0.0) << "hidden until GO!";
  const auto& race = json[1]["elements"];
  EXPECT_EQ(find(race, "HUD/LapDisplay/Number")["text"], "1");
  EXPECT_EQ(find(race, "HUD/LapDisplay")["alpha"], 1.0);
  EXPECT_GT(find(race, "HUD/SpeedBar/Fill")["fill"].get<double>(), 0.3);
  std::filesystem::remove(dump);
}

TEST(CommandLine, ABrokenLevelFileIsOneLineNamingItAndExitCodeOne) {
  const std::string dir = e2e::tempFile("assets");
  std::filesystem::create_directories(dir + "/levels");
  std::ofstream(dir + "/levels/level1.json") << R"({"name": 5})";
  const auto run = runGame("--headless --level 2", "WAKERIDER_ASSETS=" + dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("level1.json: /name: expected a string"), std::string::npos)
      << run.output;
  std::filesystem::remove_all(dir);
}
