#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

namespace {

// Every position and every distance along the lap in a level file, times `k`.
void scaleCourse(nlohmann::ordered_json& value, double k) {
  if (value.is_object()) {
    for (auto& [key, v] : value.items()) {
      if (v.is_number() &&
          (key == "x" || key == "z" || key == "at" || key == "from" || key == "to"))
        v = v.get<double>() * k;
      else
        scaleCourse(v, k);
    }
  } else if (value.is_array()) {
    for (auto& v : value) scaleCourse(v, k);
  }
}

}  // namespace

// A headless race runs for as long as laps are being completed: the longest race a level
// file allows (5 laps of a 1.9 km course at the slowest cruising speed, over ten minutes)
// comes to its result. A fixed cap of ten minutes of game time once cut it off in lap 5.
TEST(HeadlessRace, ARaceOfAnyLengthTheLevelAllowsRunsToItsResult) {
  struct Case {
    int laps;
    double scale;      // of the shipped course (about 750 m a lap)
    double moveSpeed;  // [Units: m/s] the player's cruising speed
  } const cases[] = {{1, 1.0, 16.0}, {5, 2.5, 14.0}};
  const std::string assets = e2e::tempFile("laps_assets");
  const std::filesystem::path built =
      std::filesystem::path(WAKERIDER_BIN).parent_path().parent_path() / "assets";
  for (const Case& c : cases) {
    std::filesystem::remove_all(assets);
    std::filesystem::copy(built, assets, std::filesystem::copy_options::recursive);
    const std::string file = assets + "/levels/level1.json";
    std::ifstream in(file);
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(in);
    in.close();
    for (auto& [key, part] : level.items())
      if (key != "tuning" && key != "opponents") scaleCourse(part, c.scale);
    level["tuning"]["totalLapCount"] = c.laps;
    level["tuning"]["player"]["moveSpeed"] = c.moveSpeed;
    std::ofstream(file) << level.dump(1);
    const std::string trace = e2e::tempFile("laps.jsonl");
    const std::string report = e2e::tempFile("laps_report.json");
    const auto run = runGame(
        "--headless --level 2 --autopilot --seed 1 --trace " + trace + " --report " + report,
        "WAKERIDER_ASSETS=" + assets);
    ASSERT_EQ(run.exitCode, 0) << c.laps << " laps\n" << run.output;
    const auto lines = e2e::readTrace(trace);
    EXPECT_EQ(times(lines, "ONLapPointPassed").size(), static_cast<size_t>(c.laps));
    EXPECT_EQ(times(lines, "ONRaceEnded").size(), 1u) << c.laps << " laps";
    EXPECT_EQ(times(lines, "ONLevelEnd").size(), 1u) << c.laps << " laps: no result";
    // The rivals race the level's laps too: whoever has a time went as far as the player.
    int playerCheckpoints = 0;
    const auto doc = e2e::readJson(report);
    for (const auto& row : doc["levels"][0]["standings"])
      if (row["player"].get<bool>()) playerCheckpoints = row["checkpoints"].get<int>();
    for (const auto& row : doc["levels"][0]["standings"])
      if (row["time"].is_number()) {
        EXPECT_GE(row["checkpoints"].get<int>(), playerCheckpoints - 1)
            << c.laps << " laps: " << row["name"] << " finished early\n"
            << run.output;
      }
    std::filesystem::remove(trace);
    std::filesystem::remove(report);
  }
  std::filesystem::remove_all(assets);
}

// A course is a file: a copy of a shipped one saved as level4.json is raced at build index 5,
// after the three, with nothing else changed; a number left out stops the list there.
TEST(HeadlessRace, ANewLevelFileIsRacedUnderTheNextBuildIndex) {
  const std::string assets = e2e::tempFile("new_course_assets");
  const std::filesystem::path built =
      std::filesystem::path(WAKERIDER_BIN).parent_path().parent_path() / "assets";
  std::filesystem::remove_all(assets);
  std::filesystem::copy(built, assets, std::filesystem::copy_options::recursive);
  std::ifstream in(assets + "/levels/level2.json");
  nlohmann::ordered_json level = nlohmann::ordered_json::parse(in);
  in.close();
  level["tuning"]["player"]["name"] = "Newcomer";  // tells this course's racers from level 2's
  std::ofstream(assets + "/levels/level4.json") << level.dump(1);
  const std::string trace = e2e::tempFile("new_course.jsonl");
  const std::string report = e2e::tempFile("new_course.json");
  const auto run = runGame("--headless --level 5 --autopilot --frames 600 --seed 1 --trace " +
                               trace + " --report " + report,
                           "WAKERIDER_ASSETS=" + assets);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(sceneLoads(e2e::readTrace(trace)), std::vector<int>{5});
  const auto doc = e2e::readJson(report);
  ASSERT_EQ(doc["levels"].size(), 1u);
  EXPECT_EQ(doc["levels"][0]["scene"], "Level4");
  std::vector<std::string> names;
  for (const auto& row : doc["levels"][0]["standings"]) names.push_back(row["name"]);
  EXPECT_NE(std::find(names.begin(), names.end(), "Newcomer"), names.end()) << run.output;
  EXPECT_EQ(times(e2e::readTrace(trace), "ONLevelStart").size(), 1u) << "the race started";

  // With level4.json gone, level5.json is not raced, and says so.
  std::filesystem::rename(assets + "/levels/level4.json", assets + "/levels/level5.json");
  const auto gap = runGame("--headless --level 5 --frames 10", "WAKERIDER_ASSETS=" + assets);
  EXPECT_EQ(gap.exitCode, 2) << gap.output;
  EXPECT_NE(gap.output.find("level5.json is not played: level4.json is missing"), std::string::npos)
      << gap.output;
  std::filesystem::remove(trace);
  std::filesystem::remove(report);
  std::filesystem::remove_all(assets);
}

// The minimap under the place box shows every racer: the player's dot and one per rival, each
// inside the map.
TEST(HeadlessRace, TheMinimapShowsEveryRacer) {
  const std::string dump = e2e::tempFile("minimap_dump.json");
  const auto run = runGame("--headless --level 2 --seed 1 --autopilot --frames 1300 --ui-dump " +
                           dump + " --at 20");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto doc = e2e::readJson(dump);
  std::filesystem::remove(dump);
  int racers = 0;
  bool map = false;
  for (const auto& e : doc[0]["elements"]) {
    const std::string path = e["path"];
    map |= path == "HUD/Minimap";
    if (path == "HUD/Minimap/You" || path.rfind("HUD/Minimap/Rival", 0) == 0) {
      ++racers;
      const auto& at = e["position"];
      EXPECT_LE(std::abs(at[0].get<double>()), 80.0) << path;
      EXPECT_LE(std::abs(at[1].get<double>()), 80.0) << path;
    }
  }
  EXPECT_TRUE(map);
  EXPECT_EQ(racers, 5);
}
