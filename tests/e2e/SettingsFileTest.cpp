// The settings file as a run sees it: read at the start and applied to the race's HUD, the
// same again on the next run, and a broken file is one warning line and the defaults. Each
// run's XDG_CONFIG_HOME is a fresh folder, never the user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/RunGame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fixture giving each test its own config folder, which stands in for XDG_CONFIG_HOME in the runs
// it starts. The folder lives from SetUp to TearDown, so several runs inside one test share it,
// and what one run leaves behind the next one reads.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::tempFile(std::string("config_") +
                            testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of a run that died before TearDown would otherwise be read as this test's
    // settings.
    fs::remove_all(folder_);
    fs::create_directories(fs::path(folder_) / "wakerider");
  }
  void TearDown() override { fs::remove_all(folder_); }
  void writeSettings(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a game starts.
    std::ofstream(fs::path(folder_) / "wakerider" / "settings.json") << text;
  }
  // The HUD joystick's anchored position one second into a headless race.
  std::pair<json, e2e::Run> joystickAtOneSecond(const std::string& flags = "") {
    // The run has to last past second 1, or the dump would hold no snapshot to read.
    const std::string dump = e2e::tempFile("settings_dump.json");
    e2e::Run run = e2e::runGame("--headless --level 2 --frames 90 --ui-dump " + dump +
                                    " --at 1 " + flags,
                                "XDG_CONFIG_HOME=" + folder_);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    json position;
    const json doc = e2e::readJson(dump);
    // One --at gives one snapshot, doc[0]. If no element has the joystick's path, position stays
    // null and the caller's comparison fails.
    for (const json& e : doc[0]["elements"])
      if (e["path"] == "HUD/Joystick") position = e["position"];
    fs::remove(dump);
    return {position, run};
  }
  std::string folder_;
};

const char* kRightHanded =
    R"({"format": "wakerider-settings", "version": 1, "musicVolume": 0.4, "effectsVolume": 1,
        "quality": "Low", "fullscreen": false, "joystick": "right", "steeringSensitivity": 1.25,
        "hudScale": 1})";

TEST_F(SettingsFile, KeptSettingsApplyOnEveryRunAndFlagsWinForOneRun) {
  writeSettings(kRightHanded);
  // The second run reads the file as the first one left it.
  for (int run = 0; run < 2; ++run) {
    const auto [position, output] = joystickAtOneSecond();
    EXPECT_EQ(position, json::parse("[-150.0, 150.0]")) << "run " << run << ": on the right";
    EXPECT_EQ(output.output.find("warning"), std::string::npos) << output.output;
  }
  // The flag beats the file's "right". The file is compared after this run too, so a flag written
  // back into it would show.
  EXPECT_EQ(joystickAtOneSecond("--joystick left").first, json::parse("[150.0, 150.0]"));
  // A headless run never writes the file.
  std::ifstream in(fs::path(folder_) / "wakerider" / "settings.json");
  EXPECT_EQ(json::parse(in), json::parse(kRightHanded));
}

TEST_F(SettingsFile, BrokenFileIsOneWarningAndTheDefaults) {
  // In turn: JSON cut off inside a key, text that is not JSON, and sound JSON whose format name is
  // another's.
  for (const char* broken : {"{\"format\": \"wakerider-settings\", \"vers", "<html></html>",
                             R"({"format": "someone-else", "version": 1})"}) {
    SCOPED_TRACE(broken);
    writeSettings(broken);
    const auto [position, run] = joystickAtOneSecond();
    EXPECT_EQ(position, json::parse("[150.0, 150.0]")) << "the default side";
    const auto warnings = e2e::linesStartingWith(run.output, "warning: ");
    // Fatal, because the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u) << run.output;
    EXPECT_NE(warnings[0].find("settings.json"), std::string::npos) << warnings[0];
  }
}

// A folder or FIFO named like either file: the run starts (a folder once stopped it with an
// unnamed read error, a FIFO held it for good), and each gives one warning naming it.
TEST_F(SettingsFile, AFolderOrFifoInAFilesPlaceIsOneWarningAndTheRunGoesOn) {
  for (const char* kind : {"folder", "FIFO"}) {
    for (const char* name : {"settings.json", "best-times.json"}) {
      SCOPED_TRACE(std::string(kind) + " " + name);
      const fs::path file = fs::path(folder_) / "wakerider" / name;
      fs::remove_all(file);
      if (std::string(kind) == "folder")
        fs::create_directories(file);
      else
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      const e2e::Run run =
          e2e::runGame("--headless --level 2 --frames 60", "XDG_CONFIG_HOME=" + folder_, 60);
      EXPECT_EQ(run.exitCode, 0) << run.output;
      const auto warnings = e2e::linesStartingWith(run.output, "warning: ");
      ASSERT_EQ(warnings.size(), 1u) << run.output;
      EXPECT_NE(warnings[0].find(file.string() + " is a"), std::string::npos) << warnings[0];
      fs::remove_all(file);
    }
  }
}

}  // namespace

TEST_F(SettingsFile, EndScreenShowsTheBestTimeAndADemoNeverSavesIt) {
  // The kept best is 600 s, so a finish near 90 s must beat it and bring up the new-best line.
  const std::string kept =
      R"({"format": "wakerider-best-times", "version": 1, "courses": {"Coral Bay": 600.0}})";
  std::ofstream(fs::path(folder_) / "wakerider" / "best-times.json") << kept;
  const std::string dump = e2e::tempFile("best_dump.json");
  // The success screen is in by 92.5 s (the race ends near 90 s).
  const e2e::Run run = e2e::runGame("--headless --level 2 --seed 3 --autopilot --frames 5600 "
                                    "--ui-dump " + dump + " --at 92.5",
                                    "XDG_CONFIG_HOME=" + folder_);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json doc = e2e::readJson(dump);
  fs::remove(dump);
  std::string best, newBest;
  for (const json& e : doc[0]["elements"]) {
    if (e["path"] == "HUD/SuccessScreen/Frame/BestTime") best = e.value("text", "");
    if (e["path"] == "HUD/SuccessScreen/Frame/NewBest") newBest = e.value("text", "");
  }
  // A starts-with check: it pins the minute only, so a finish from 60 s to just under 120 s passes
  // and small changes to the race don't break it.
  EXPECT_EQ(best.rfind("BEST 01:", 0), 0u) << best;
  EXPECT_EQ(newBest, "New best!");
  std::ifstream in(fs::path(folder_) / "wakerider" / "best-times.json");
  EXPECT_EQ(json::parse(in), json::parse(kept)) << "the pilot's race is not the player's";
}

// A finished race's time counts whatever the place: a lost race sets the course's first best
// on the fail screen. A time kept under the course's name alone (a 1-lap edit's, say) is no
// best of the 2-lap course. The frozen stopwatch, the best and the player's standings row
// read one time.
TEST_F(SettingsFile, ALostRaceSetsTheBestOfTheCourseAsRacedAndEveryClockAgrees) {
  const std::string kept =
      R"({"format": "wakerider-best-times", "version": 1, "courses": {"Coral Bay": 52.8}})";
  std::ofstream(fs::path(folder_) / "wakerider" / "best-times.json") << kept;
  const std::string dump = e2e::tempFile("lost_best_dump.json");
  // Lost in 5th: the result comes at about 111 s.
  const e2e::Run run = e2e::runGame("--headless --level 2 --seed 1 --autopilot=poor "
                                    "--ui-dump " + dump + " --at 112",
                                    "XDG_CONFIG_HOME=" + folder_);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("Result: lost"), std::string::npos) << run.output;
  const json doc = e2e::readJson(dump);
  fs::remove(dump);
  std::string best, newBest, clock;
  std::vector<std::string> names, times;
  for (const json& e : doc[0]["elements"]) {
    const std::string path = e["path"];
    if (path == "HUD/FailScreen/TopFrame/BestTime") best = e.value("text", "");
    if (path == "HUD/FailScreen/TopFrame/NewBest") newBest = e.value("text", "");
    if (path == "HUD/StopWatch/Time") clock = e.value("text", "");
    if (path == "HUD/Standings/Panel/Rows/Row/Name") names.push_back(e.value("text", ""));
    if (path == "HUD/Standings/Panel/Rows/Row/Time") times.push_back(e.value("text", ""));
  }
  EXPECT_EQ(newBest, "New best!");
  EXPECT_EQ(best, "BEST " + clock);
  ASSERT_EQ(names.size(), times.size());
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "You") {
      EXPECT_EQ(times[i], clock) << "row " << i + 1;
    }
}
