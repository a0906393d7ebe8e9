// The settings and best-time files: what is saved comes back, a broken or foreign file is one
// warning and the defaults, and a write goes through a new file renamed over the old.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/settings/GameSettings.h"
#include "content/settings/BestTimeBook.h"
#include "content/settings/SettingsDevices.h"
#include "content/settings/SettingsMenu.h"
#include "content/settings/SettingsModel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using content::BestTimes;
using content::GameSettings;

namespace {

// XDG_CONFIG_HOME pointed at a fresh folder for the test's life.
class ConfigFolder : public testing::Test {
 protected:
  // The process id and test name keep tests running in parallel out of each other's folders;
  // clearing the folder first removes leftovers from a run that had the same id.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("wakerider_settings_" + std::to_string(getpid()) + "_" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  // GoogleTest calls this even after a failed ASSERT, so the variable is restored for later tests.
  // One that was unset is unset again, not left as an empty string.
  void TearDown() override {
    if (old_) setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }
  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller loads it.
    std::ofstream(file) << text;
  }
  fs::path root_;
  // Empty when the variable was not set before the test.
  std::optional<std::string> old_;
};

}  // namespace

TEST_F(ConfigFolder, FilesLiveInTheConfigFolderAndFallBackToHome) {
  EXPECT_EQ(content::settingsFile(), root_ / "wakerider" / "settings.json");
  EXPECT_EQ(content::bestTimesFile(), root_ / "wakerider" / "best-times.json");
  // The paths are worked out on each call, so the change takes effect at once; TearDown restores
  // the variable. Without a usable HOME there is nothing to compare, and the check is skipped.
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(content::configFolder(), fs::path(home) / ".config" / "wakerider");
  }
}

TEST_F(ConfigFolder, SavedSettingsComeBackAndTheWriteLeavesNoTemporaryFile) {
  GameSettings s;
  s.musicVolume = 0.25f;
  s.effectsVolume = 0.0f;
  s.quality = "Low";
  s.fullscreen = true;
  s.joystickOnRight = true;
  s.steeringSensitivity = 1.5f;
  s.hudScale = 1.25f;
  s.difficulty = content::Difficulty::Easy;
  std::string error, warning;
  ASSERT_TRUE(content::saveSettings(s, content::settingsFile(), &error)) << error;
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning), s);
  EXPECT_EQ(warning, "");
  EXPECT_FALSE(fs::exists(root_ / "wakerider" / "settings.json.new"));
  // Saved again over the first: the new values replace the old.
  s.musicVolume = 1.0f;
  ASSERT_TRUE(content::saveSettings(s, content::settingsFile(), &error)) << error;
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).musicVolume, 1.0f);
}

TEST_F(ConfigFolder, NoFileIsTheDefaultsWithoutAWarning) {
  std::string warning;
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning), GameSettings{});
  EXPECT_EQ(warning, "");
  // best() gives an optional, empty for a course with no recorded time.
  EXPECT_FALSE(BestTimes::load(content::bestTimesFile(), &warning).best("Lagoon"));
  EXPECT_EQ(warning, "");
}

TEST_F(ConfigFolder, BrokenOrForeignSettingsGiveOneWarningAndTheDefaults) {
  const std::string good =
      R"("format": "wakerider-settings", "version": 1, "musicVolume": 0.5, "effectsVolume": 0.5,
         "quality": "High", "fullscreen": false, "joystick": "left", "steeringSensitivity": 1,
         "hudScale": 1)";
  struct Case {
    const char* name;
    std::string text;
    const char* mentions;
  };
  const Case cases[] = {
      {"cut short", "{" + good.substr(0, 60), "not JSON"},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not JSON"},
      {"another program's", R"({"theme": "dark", "fontSize": 12})", "not a Wake Rider file"},
      {"a list", "[1, 2, 3]", "not a Wake Rider file"},
      {"a later version", R"({"format": "wakerider-settings", "version": 2})", "/version"},
      {"volume too loud", "{" + good + R"(, "musicVolume": 3})", "/musicVolume"},
      {"unknown quality", R"({"format": "wakerider-settings", "version": 1, "musicVolume": 0.5,
         "effectsVolume": 0.5, "quality": "Ultra"})", "/quality"},
      {"missing field", R"({"format": "wakerider-settings", "version": 1})", "/musicVolume"},
      {"unknown difficulty", "{" + good + R"(, "difficulty": "Insane"})", "/difficulty"},
      {"difficulty in lower case", "{" + good + R"(, "difficulty": "hard"})", "/difficulty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(content::settingsFile(), c.text);
    std::string warning;
    EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning), GameSettings{});
    EXPECT_NE(warning.find(content::settingsFile().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.mentions), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
  }
  // Duplicate keys: the last wins, as JSON readers do; the good file reads whole, and one
  // kept before there was a difficulty races at Normal.
  write(content::settingsFile(), "{" + good + "}");
  std::string warning;
  const GameSettings read = content::loadSettings(content::settingsFile(), &warning);
  EXPECT_EQ(read.quality, "High");
  EXPECT_EQ(read.difficulty, content::Difficulty::Normal);
  EXPECT_EQ(warning, "");
  write(content::settingsFile(), "{" + good + R"(, "difficulty": "Hard"})");
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).difficulty,
            content::Difficulty::Hard);
}

// What stands where a file should be is never waited on nor read past a cap: each is one
// warning naming the file, and the defaults. A folder once threw out of the reader and stopped
// the game; a FIFO held the start for good; a valid but padded file was read whole however
// large.
TEST_F(ConfigFolder, AnythingButASmallRegularFileIsOneWarningAndTheDefaults) {
  const std::string settings =
      R"({"format": "wakerider-settings", "version": 1, "musicVolume": 0.5, "effectsVolume": 0.5,
          "quality": "Low", "fullscreen": false, "joystick": "right", "steeringSensitivity": 1,
          "hudScale": 1})";
  const std::string times =
      R"({"format": "wakerider-best-times", "version": 1, "courses": {"Lagoon": 90}})";
  struct Case {
    const char* name;
    std::function<void(const fs::path&, const std::string& good)> make;
    const char* mentions;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& f, const std::string&) { fs::create_directories(f); },
       "is a folder"},
      {"a FIFO",
       [](const fs::path& f, const std::string&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "FIFO"},
      {"a link to an endless device",
       [](const fs::path& f, const std::string&) { fs::create_symlink("/dev/zero", f); }, "device"},
      {"a good file padded past the cap",
       [this](const fs::path& f, const std::string& good) {
         write(f, good + std::string(size_t{1} << 20, ' '));
       },
       "64 KB"},
      {"brackets nested past any file of ours",
       [this](const fs::path& f, const std::string&) { write(f, std::string(60000, '[')); },
       "not JSON"},
  };
  for (const Case& c : cases) {
    for (const bool best : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (best ? " as best-times.json" : " as settings.json"));
      const fs::path file = best ? content::bestTimesFile() : content::settingsFile();
      fs::remove_all(root_ / "wakerider");
      fs::create_directories(root_ / "wakerider");
      c.make(file, best ? times : settings);
      // A reader blocked on a FIFO is let go by a writer that opens and closes it.
      std::string warning;
      auto read = std::async(std::launch::async, [&] {
        return best ? BestTimes::load(file, &warning).best("Lagoon").has_value()
                    : content::loadSettings(file, &warning) != GameSettings{};
      });
      if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        close(open(file.c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "the reader waited on what stands at " << file;
      }
      EXPECT_FALSE(read.get()) << "the defaults";
      EXPECT_EQ(warning.rfind(file.string() + " ", 0), 0u) << warning;
      EXPECT_NE(warning.find(c.mentions), std::string::npos) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
  }
}

// Text from the file (a course's name) and the path itself may hold escape sequences and line
// breaks: the warning shows them escaped, on one line, as the level loader's messages do.
TEST_F(ConfigFolder, AWarningQuotesTheFileInPrintableCharactersOnOneLine) {
  auto printable = [](const std::string& line) {
    for (const unsigned char c : line)
      if (c < 0x20 || c == 0x7f) return false;
    return true;
  };
  write(content::bestTimesFile(),
        "{\"format\": \"wakerider-best-times\", \"version\": 1, "
        "\"courses\": {\"\\u001b[31mRed\\nBay\": \"fast\"}}");
  std::string warning;
  EXPECT_TRUE(BestTimes::load(content::bestTimesFile(), &warning).empty());
  EXPECT_NE(warning.find("/courses/\\u001B[31mRed\\nBay must be"), std::string::npos) << warning;
  EXPECT_TRUE(printable(warning)) << warning;

  const fs::path odd = root_ / "line\nbreak" / "settings.json";
  write(odd, "not json");
  content::loadSettings(odd, &warning);
  EXPECT_NE(warning.find("line\\nbreak"), std::string::npos) << warning;
  EXPECT_TRUE(printable(warning)) << warning;
}

// Two runs saving at once (two windows open) each write a file of their own and rename it: a
// reader meanwhile only ever finds one whole file or the other, and neither write fails. They
// once shared settings.json.new: a reader saw a cut or empty file, a writer lost its file to
// the other's rename.
TEST_F(ConfigFolder, TwoWritersAtOnceLeaveOneWholeFileAndNeitherFails) {
  GameSettings a, b;
  a.musicVolume = 0.25f;
  b.musicVolume = 0.75f;
  b.quality = "High";
  ASSERT_TRUE(content::saveSettings(a, content::settingsFile(), nullptr));
  std::atomic<bool> writing{true};
  std::atomic<int> failedWrites{0};
  auto writer = [&](const GameSettings& s) {
    for (int i = 0; i < 300; ++i) {
      std::string error;
      if (!content::saveSettings(s, content::settingsFile(), &error)) ++failedWrites;
    }
  };
  std::vector<std::string> bad;
  std::thread reader([&] {
    while (writing) {
      std::string warning;
      const GameSettings got = content::loadSettings(content::settingsFile(), &warning);
      if (!warning.empty() || (got != a && got != b)) bad.push_back(warning);
    }
  });
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  writing = false;
  reader.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_TRUE(bad.empty()) << bad.size() << " reads found no whole file, e.g. " << bad.front();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_ / "wakerider"))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"settings.json"}) << "no temporary file stays";
}

// The new file is made by the write itself, never opened through whatever is there: a link
// planted where the temporary file used to be named leaves its target alone.
TEST_F(ConfigFolder, AWriteNeverGoesThroughALinkBesideTheFile) {
  const fs::path victim = root_ / "precious.txt";
  write(victim, "precious");
  fs::create_directories(root_ / "wakerider");
  fs::create_symlink(victim, root_ / "wakerider" / "settings.json.new");
  GameSettings s;
  s.hudScale = 1.5f;
  std::string error, warning;
  ASSERT_TRUE(content::saveSettings(s, content::settingsFile(), &error)) << error;
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(content::settingsFile())));
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning), s);
}

TEST_F(ConfigFolder, AFolderInTheWayIsAnErrorNotACrash) {
  // A plain file takes the folder's name, so the folder for settings.json cannot be created. The
  // save has to report this through its return value and the error text.
  write(root_ / "wakerider", "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(content::saveSettings(GameSettings{}, content::settingsFile(), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(ConfigFolder, BestTimesKeepTheFastestPerCourse) {
  BestTimes times;
  EXPECT_TRUE(times.record("Lagoon", 90.5)) << "the first time is a best";
  EXPECT_FALSE(times.record("Lagoon", 91.0));
  EXPECT_FALSE(times.record("Lagoon", 90.5)) << "a tie is no new best";
  EXPECT_TRUE(times.record("Lagoon", 88.25));
  EXPECT_TRUE(times.record("Reef", 120.0)) << "each course on its own";
  EXPECT_FALSE(times.record("Reef", 0.0));
  EXPECT_FALSE(times.record("Reef", -1.0));
  std::string error, warning;
  ASSERT_TRUE(times.save(content::bestTimesFile(), &error)) << error;
  const BestTimes back = BestTimes::load(content::bestTimesFile(), &warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(back.best("Lagoon"), 88.25);
  EXPECT_EQ(back.best("Reef"), 120.0);
  EXPECT_FALSE(back.best("Harbour"));

  // A course as raced: its laps are part of the key, and a time kept under the name alone
  // (before they were) stays in the file through a save.
  EXPECT_EQ(BestTimes::key("Coral Bay", 2), "Coral Bay, 2 laps");
  EXPECT_EQ(BestTimes::key("Coral Bay", 1), "Coral Bay, 1 lap");
  write(content::bestTimesFile(),
        R"({"format": "wakerider-best-times", "version": 1, "courses": {"Coral Bay": 52.8}})");
  BestTimes kept = BestTimes::load(content::bestTimesFile(), &warning);
  EXPECT_FALSE(kept.best(BestTimes::key("Coral Bay", 2))) << "a 1-lap edit's time is not this";
  EXPECT_TRUE(kept.record(BestTimes::key("Coral Bay", 2), 77.5));
  ASSERT_TRUE(kept.save(content::bestTimesFile(), &error)) << error;
  const BestTimes again = BestTimes::load(content::bestTimesFile(), &warning);
  EXPECT_EQ(again.best("Coral Bay"), 52.8) << "nothing of the player's is lost";
  EXPECT_EQ(again.best(BestTimes::key("Coral Bay", 2)), 77.5);

  write(content::bestTimesFile(),
        R"({"format": "wakerider-best-times", "version": 1, "courses": {"Lagoon": "fast"}})");
  EXPECT_FALSE(BestTimes::load(content::bestTimesFile(), &warning).best("Lagoon"));
  EXPECT_NE(warning.find("/courses/Lagoon"), std::string::npos) << warning;
}

TEST_F(ConfigFolder, RaceTimesBecomeBestTimesAndOnlyThePlayersAreSaved) {
  content::BestTimeBook service({}, content::bestTimesFile());
  EXPECT_FALSE(service.recordRace("Lagoon", std::nullopt).best) << "no finish, no best yet";
  auto first = service.recordRace("Lagoon", 95.0);
  EXPECT_TRUE(first.newBest);
  EXPECT_EQ(first.best, 95.0);
  auto slower = service.recordRace("Lagoon", 99.0);
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.best, 95.0) << "the end screen shows the best, not this race";
  std::string warning;
  EXPECT_EQ(BestTimes::load(content::bestTimesFile(), &warning).best("Lagoon"), 95.0);

  // A pilot's demo: its new best shows for the run but the file keeps the player's.
  service.saveBestTimes = false;
  auto demo = service.recordRace("Lagoon", 80.0);
  EXPECT_TRUE(demo.newBest);
  EXPECT_EQ(demo.best, 80.0);
  EXPECT_EQ(BestTimes::load(content::bestTimesFile(), &warning).best("Lagoon"), 95.0);
}

// Time trials keep their bests beside the races', with the race time at each lap line: a file
// from before them reads as it did and keeps its entries through a save; a trial and a race
// on one course never take each other's best.
TEST_F(ConfigFolder, TimeTrialBestsLiveBesideTheRacesAndOldFilesStillRead) {
  const std::string course = BestTimes::key("Coral Bay", 2);
  std::string error, warning;
  write(content::bestTimesFile(),
        R"({"format": "wakerider-best-times", "version": 1, "courses": {"Coral Bay, 2 laps": 101.5}})");
  BestTimes old = BestTimes::load(content::bestTimesFile(), &warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(old.best(course), 101.5);
  EXPECT_FALSE(old.bestTrial(course)) << "a race's best is no trial's";

  EXPECT_TRUE(old.recordTrial(course, {{52.0, 104.0}})) << "slower than the race's best: apart";
  EXPECT_FALSE(old.recordTrial(course, {{50.0, 104.0}})) << "a tie is no new best";
  EXPECT_FALSE(old.recordTrial(course, {{55.0, 106.0}}));
  EXPECT_EQ(old.best(course), 101.5) << "the race's best is untouched";
  EXPECT_FALSE(old.record(course, 103.0)) << "nor does the trial's count for races";
  ASSERT_TRUE(old.save(content::bestTimesFile(), &error)) << error;
  const BestTimes back = BestTimes::load(content::bestTimesFile(), &warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(back.best(course), 101.5);
  ASSERT_TRUE(back.bestTrial(course));
  EXPECT_EQ(back.bestTrial(course)->laps, (std::vector<double>{52.0, 104.0}));
  EXPECT_EQ(back.bestTrial(course)->seconds(), 104.0);

  // Lap times that cannot be a race are never kept, nor read.
  BestTimes fresh;
  for (const std::vector<double>& bad :
       {std::vector<double>{}, {0.0, 50.0}, {60.0, 50.0}, {50.0, 50.0}, {-3.0},
        {50.0, std::nan("")}, std::vector<double>(BestTimes::kMaxLaps + 1, 1.0)})
    EXPECT_FALSE(fresh.recordTrial(course, {bad})) << ::testing::PrintToString(bad);
  EXPECT_TRUE(fresh.empty());
  struct Case {
    const char* name;
    const char* trials;
    const char* mentions;
  };
  const Case cases[] = {
      {"not an object", R"("fast")", "/timeTrials must"},
      {"no laps", R"({"Lagoon, 2 laps": {"seconds": 90}})", "/timeTrials/Lagoon, 2 laps"},
      {"no lap times", R"({"Lagoon, 2 laps": {"laps": []}})", "1 to 16"},
      {"a lap going back", R"({"Lagoon, 2 laps": {"laps": [50, 40]}})", "each above"},
      {"a lap not a number", R"({"Lagoon, 2 laps": {"laps": [50, "x"]}})", "each above"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(content::bestTimesFile(),
          std::string(R"({"format": "wakerider-best-times", "version": 1,
                          "courses": {"Lagoon, 2 laps": 90}, "timeTrials": )") +
              c.trials + "}");
    const BestTimes read = BestTimes::load(content::bestTimesFile(), &warning);
    EXPECT_TRUE(read.empty()) << "one warning and the defaults";
    EXPECT_NE(warning.find(c.mentions), std::string::npos) << warning;
  }
}

TEST_F(ConfigFolder, TrialTimesAreSavedOnlyWhenTheyBeatTheBestTrial) {
  content::BestTimeBook book({}, content::bestTimesFile());
  const std::string course = BestTimes::key("Lagoon", 2);
  const auto first = book.recordTrial(course, {{45.0, 91.0}});
  EXPECT_TRUE(first.newBest);
  EXPECT_EQ(first.best, 91.0);
  const auto slower = book.recordTrial(course, {{44.0, 93.0}});
  EXPECT_FALSE(slower.newBest) << "a faster first lap is no better trial";
  EXPECT_EQ(slower.best, 91.0);
  std::string warning;
  const auto saved = BestTimes::load(content::bestTimesFile(), &warning).bestTrial(course);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->laps, (std::vector<double>{45.0, 91.0})) << "the best trial's own splits";
  EXPECT_EQ(book.recordRace(course, 95.0).best, 95.0) << "races keep their own best";
}

// A change the player makes goes through the model: applied to the sound at once, kept for
// the next run, and shown on an open panel also when it came from outside it (F11).
TEST_F(ConfigFolder, AChangeIsAppliedAndSavedForTheNextRun) {
  engine::Runtime r;
  GameSettings changed;
  changed.musicVolume = 0.2f;
  changed.effectsVolume = 0.6f;
  changed.joystickOnRight = true;
  changed.quality = "Medium";
  {
    auto& model = r.addSystem<content::SettingsModel>(GameSettings{}, content::SettingsOverlay{},
                                                      "Medium", content::settingsFile());
    r.addSystem<content::SettingsDevices>(r, model);
    model.change(changed);
    auto& device = engine::audio::AudioSystem::of(r).device();
    EXPECT_FLOAT_EQ(device.groupVolume(engine::audio::AudioGroup::Music), 0.2f);
    EXPECT_FLOAT_EQ(device.groupVolume(engine::audio::AudioGroup::Effects), 0.6f);
  }
  std::string warning;
  GameSettings expected = changed;
  expected.quality = "";  // the machine's level was never chosen: the file keeps no level
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning), expected) << "next run";
  EXPECT_EQ(warning, "");
  {
    engine::Runtime panelRun;
    auto& model = panelRun.addSystem<content::SettingsModel>(
        content::loadSettings(content::settingsFile(), &warning), content::SettingsOverlay{},
        "Medium", content::settingsFile());
    panelRun.addSystem<content::SettingsDevices>(panelRun, model);
    auto& menu = content::SettingsMenu::of(panelRun);
    menu.open(panelRun, [] {});
    const auto* fullscreen = menu.panel().valueTexts[content::SettingsPanel::Fullscreen];
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_EQ(fullscreen->text, "OFF");
    GameSettings on = model.current();
    on.fullscreen = true;
    model.change(on);  // as F11 does
    EXPECT_EQ(fullscreen->text, "ON");
    EXPECT_TRUE(content::loadSettings(content::settingsFile(), &warning).fullscreen) << "kept";
    // A press on the quality steps to the next level, and the panel says so.
    menu.panel().values[content::SettingsPanel::Quality]->click();
    EXPECT_EQ(model.current().quality, "High");
    EXPECT_EQ(menu.panel().valueTexts[content::SettingsPanel::Quality]->text, "High");
    EXPECT_EQ(engine::render::QualitySettings::of(panelRun).levelName(), "High")
        << "the picture's level follows the one writer";
  }
  // Without a place to save, a change lasts for the run only.
  fs::remove(content::settingsFile());
  content::SettingsModel headless(GameSettings{}, {}, "Medium", {});
  headless.change(changed);
  EXPECT_FALSE(fs::exists(content::settingsFile()));
}

// Flags are for the run: they stand over the kept settings, never reach the file, and give
// way to the player's own change of the same setting. A change saves only what the player
// chose, over what the file held.
TEST_F(ConfigFolder, FlagsAreForTheRunAndNeverSaved) {
  GameSettings kept;
  kept.musicVolume = 0.8f;
  kept.quality = "High";
  kept.hudScale = 1.25f;
  content::SettingsOverlay flags;
  flags.musicVolume = 0.0f;
  flags.hudScale = 1.5f;
  flags.quality = "Low";
  flags.difficulty = content::Difficulty::Hard;
  content::SettingsModel model(kept, flags, "Medium", content::settingsFile());
  EXPECT_EQ(model.current().musicVolume, 0.0f);
  EXPECT_EQ(model.current().hudScale, 1.5f);
  EXPECT_EQ(model.current().quality, "Low");
  EXPECT_EQ(model.current().difficulty, content::Difficulty::Hard);

  std::vector<uint16_t> told;
  {
    auto subscription = model.subscribe(
        [&](const GameSettings&, content::SettingsChange what) { told.push_back(what.mask); });
    GameSettings wanted = model.current();
    wanted.fullscreen = true;  // F11, twice
    model.change(wanted);
    wanted.fullscreen = false;
    model.change(wanted);
    model.change(wanted);  // nothing changes: nobody is told, nothing written
  }
  model.change([&] {
    GameSettings s = model.current();
    s.joystickOnRight = true;
    return s;
  }());  // after the subscription has gone
  EXPECT_EQ(told, (std::vector<uint16_t>{
                      content::SettingsChange::all().mask,
                      static_cast<uint16_t>(content::Setting::Fullscreen),
                      static_cast<uint16_t>(content::Setting::Fullscreen)}));
  std::string warning;
  GameSettings saved = content::loadSettings(content::settingsFile(), &warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(saved.musicVolume, 0.8f) << "the file's, not the flag's";
  EXPECT_EQ(saved.hudScale, 1.25f);
  EXPECT_EQ(saved.quality, "High");
  EXPECT_EQ(saved.difficulty, content::Difficulty::Normal);
  EXPECT_TRUE(saved.joystickOnRight) << "the player's own change";

  // The player's change of a flagged setting wins over the flag, and is kept.
  GameSettings louder = model.current();
  louder.musicVolume = 0.4f;
  model.change(louder);
  EXPECT_EQ(model.current().musicVolume, 0.4f);
  EXPECT_EQ(model.current().hudScale, 1.5f) << "the other flags still stand";
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).musicVolume, 0.4f);
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).hudScale, 1.25f);
}

// The panel's steps: numbers go down and up in their steps and stop at their ends (one press
// never takes the music from full to silent), the other choices go round both ways.
TEST(SettingsSteps, NumbersStopAtTheirEndsAndChoicesGoRound) {
  using content::SettingsMenu;
  using content::SettingsPanel;
  GameSettings s;
  s.quality = "Low";
  struct Case {
    const char* name;
    int row, step;
    std::function<bool(const GameSettings&)> holds;
  } const cases[] = {
      {"full music, up", SettingsPanel::Music, +1, [](auto& g) { return g.musicVolume == 1.0f; }},
      {"full music, down", SettingsPanel::Music, -1,
       [](auto& g) { return std::abs(g.musicVolume - 0.9f) < 1e-5f; }},
      {"effects in tenths", SettingsPanel::Effects, -1,
       [](auto& g) { return std::abs(g.effectsVolume - 0.9f) < 1e-5f; }},
      {"sensitivity up a tenth", SettingsPanel::Sensitivity, +1,
       [](auto& g) { return std::abs(g.steeringSensitivity - 1.1f) < 1e-5f; }},
      {"the lowest quality, down: round to the highest", SettingsPanel::Quality, -1,
       [](auto& g) { return g.quality == "High"; }},
      {"quality up", SettingsPanel::Quality, +1, [](auto& g) { return g.quality == "Medium"; }},
      {"difficulty down", SettingsPanel::Difficulty, -1,
       [](auto& g) { return g.difficulty == content::Difficulty::Easy; }},
      {"HUD size down", SettingsPanel::HudScale, -1, [](auto& g) { return g.hudScale == 0.75f; }},
  };
  const std::vector<std::string> levels = engine::render::QualitySettings().levelNames();
  for (const Case& c : cases)
    EXPECT_TRUE(c.holds(SettingsMenu::stepped(s, levels, c.row, c.step))) << c.name;
  GameSettings silent;
  silent.musicVolume = 0.0f;
  EXPECT_EQ(SettingsMenu::stepped(silent, levels, SettingsPanel::Music, -1).musicVolume, 0.0f);
  for (auto [value, text] : {std::pair{1.0f, "1x"}, {1.1f, "1.1x"}, {1.25f, "1.25x"},
                             {0.5f, "0.5x"}, {2.0f, "2x"}})
    EXPECT_EQ(SettingsMenu::sensitivityText(value), text);
}
