// Auto quality: the level chosen from fed frame times (no clock), the one step down after a
// slow race, and how the settings model, the panel and the cache file carry the choice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/settings/AutoQuality.h"
#include "content/settings/GameSettings.h"
#include "content/settings/SettingsDevices.h"
#include "content/settings/SettingsMenu.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using content::AutoQuality;
using content::AutoQualityChoice;
using content::GameSettings;
using content::SettingsModel;

namespace {

constexpr double kMs = 0.001;

// The seconds of the n-th frame drawn at a level (0 Low, 1 Medium, 2 High), counted from the
// frame that level began.
using FrameTimes = std::function<double(int level, int frame)>;

struct ProbeCase {
  const char* name;
  FrameTimes times;
  int chosen;
};

FrameTimes steady(double low, double medium, double high) {
  return [=](int level, int) { return level == 2 ? high : level == 1 ? medium : low; };
}

// High with `slow` frames at 40 ms in every 30 after its warm-up, the rest at 10 ms.
FrameTimes hitches(int slow) {
  return [=](int level, int frame) {
    const int counted = frame - AutoQuality::kWarmupFrames;
    return level == 2 && counted >= 0 && counted % AutoQuality::kProbeFrames < slow ? 40 * kMs
                                                                                    : 10 * kMs;
  };
}

std::ostream& operator<<(std::ostream& os, const ProbeCase& c) { return os << c.name; }

class AutoQualityProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(AutoQualityProbe, ChoosesTheHighestLevelThatHolds60Fps) {
  AutoQuality pick(3);
  ASSERT_EQ(pick.level(), 2) << "the highest level is tried first";
  int frame = 0;
  std::vector<int> tried{pick.level()};
  for (int guard = 0; !pick.decided() && guard < 1000; ++guard) {
    if (pick.probeFrame(GetParam().times(pick.level(), frame++))) {
      frame = 0;
      if (!pick.decided()) tried.push_back(pick.level());
    }
  }
  ASSERT_TRUE(pick.decided());
  EXPECT_EQ(pick.level(), GetParam().chosen);
  for (size_t i = 1; i < tried.size(); ++i) EXPECT_EQ(tried[i], tried[i - 1] - 1) << "one down";
  // Decided: more frames, however slow, change nothing while probing is over.
  EXPECT_FALSE(pick.probeFrame(1.0));
  EXPECT_EQ(pick.level(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, AutoQualityProbe,
    testing::Values(
        ProbeCase{"fast_everywhere_High", steady(4 * kMs, 6 * kMs, 10 * kMs), 2},
        // A paced 60 fps frame is the slot itself, give or take the sleep's wake-up.
        ProbeCase{"paced_at_the_slot_High", steady(1 / 60.0, 1 / 60.0, 1 / 60.0 + 0.3 * kMs), 2},
        ProbeCase{"just_over_the_slot_Medium", steady(8 * kMs, 12 * kMs, 17.5 * kMs), 1},
        ProbeCase{"High_43fps_Medium_holds", steady(6 * kMs, 9 * kMs, 23.2 * kMs), 1},
        ProbeCase{"only_Low_holds", steady(15 * kMs, 19 * kMs, 34 * kMs), 0},
        ProbeCase{"nothing_holds_Low", steady(30 * kMs, 40 * kMs, 50 * kMs), 0},
        // The level's first frames build its targets and shaders: they are not counted.
        ProbeCase{"slow_warm_up_ignored_High",
                  [](int, int frame) {
                    return frame < AutoQuality::kWarmupFrames ? 200 * kMs : 10 * kMs;
                  },
                  2},
        // A few hitches in a level's frames are the machine's, not the level's.
        ProbeCase{"five_hitches_in_30_High", hitches(5), 2},
        ProbeCase{"seven_hitches_in_30_Medium", hitches(7), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A stall between frames (a load, a pause) starts the level's count again, warm-up and all.
TEST(AutoQualityProbeStall, AnInterruptedCountStartsAgain) {
  AutoQuality pick(3);
  for (int i = 0; i < AutoQuality::kWarmupFrames + AutoQuality::kProbeFrames - 1; ++i)
    ASSERT_FALSE(pick.probeFrame(30 * kMs));
  pick.interrupt();
  // Had the count gone on, the next frame would have decided High did not hold.
  for (int i = 0; i < AutoQuality::kWarmupFrames + AutoQuality::kProbeFrames - 1; ++i)
    ASSERT_FALSE(pick.probeFrame(10 * kMs)) << "frame " << i;
  EXPECT_TRUE(pick.probeFrame(10 * kMs));
  EXPECT_TRUE(pick.decided());
  EXPECT_EQ(pick.level(), 2);
}

struct RaceCase {
  const char* name;
  // Races, each a list of (frames per second, seconds) stretches; a pause is a rate of 0.
  std::vector<std::vector<std::pair<double, double>>> races;
  int start;
  int after;
};

std::ostream& operator<<(std::ostream& os, const RaceCase& c) { return os << c.name; }

class AutoQualityRace : public testing::TestWithParam<RaceCase> {};

TEST_P(AutoQualityRace, StepsDownOnceBetweenRacesAfterASlowRace) {
  AutoQuality pick = AutoQuality::kept(3, GetParam().start);
  for (const auto& race : GetParam().races) {
    const int raced = pick.level();
    for (const auto& [fps, seconds] : race) {
      if (fps == 0.0) {
        pick.interrupt();
        continue;
      }
      for (int f = 0; f < static_cast<int>(fps * seconds + 0.5); ++f) {
        pick.raceFrame(1.0 / fps);
        ASSERT_EQ(pick.level(), raced) << "never during a race";
      }
    }
    pick.betweenRaces();
  }
  EXPECT_EQ(pick.level(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Races, AutoQualityRace,
    testing::Values(RaceCase{"steady_60", {{{60, 90}}}, 2, 2},
                    RaceCase{"at_46fps", {{{46, 90}}}, 2, 2},
                    RaceCase{"under_45_for_4s", {{{60, 30}, {40, 4}, {60, 50}}}, 2, 1},
                    RaceCase{"under_45_for_2s_only", {{{60, 30}, {40, 2}, {60, 50}}}, 2, 2},
                    RaceCase{"slow_spells_not_in_a_row", {{{40, 2}, {60, 1}, {40, 2}, {60, 9}}}, 2, 2},
                    RaceCase{"a_pause_breaks_the_spell", {{{40, 2}, {0, 0}, {40, 2}, {60, 9}}}, 2, 2},
                    RaceCase{"once_only", {{{30, 60}}, {{30, 60}}, {{30, 60}}}, 2, 1},
                    RaceCase{"Low_has_nothing_below", {{{20, 60}}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// XDG_CONFIG_HOME and XDG_CACHE_HOME pointed at fresh folders for the test's life.
class AutoQualityFolders : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("wakerider_auto_" + std::to_string(getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      if (const char* old = std::getenv(v)) old_.emplace_back(v, old);
      setenv(v, (root_ / v).c_str(), 1);
    }
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
    for (const auto& [v, old] : old_) setenv(v, old.c_str(), 1);
    fs::remove_all(root_);
  }
  fs::path root_;
  std::vector<std::pair<const char*, std::string>> old_;
};

std::string pictureLevel(engine::Runtime& r) {
  return engine::render::QualitySettings::of(r).levelName();
}

// Auto in a window: its choice is drawn and shown as "Auto (...)", kept in the cache for the
// next run, and gives way to a level the player picks, which the settings file keeps; picking
// Auto again hands the level back.
TEST_F(AutoQualityFolders, AutosChoiceIsDrawnShownAndKeptAndThePlayersLevelWins) {
  engine::Runtime r;
  auto& model = r.addSystem<SettingsModel>(GameSettings{}, content::SettingsOverlay{}, "Medium",
                                           content::settingsFile());
  model.offerAuto({}, content::autoQualityFile());
  r.addSystem<content::SettingsDevices>(r, model);
  EXPECT_EQ(model.current().quality, SettingsModel::kAuto);
  EXPECT_EQ(model.qualityLevel(), "Medium") << "the machine's level until measured";

  std::vector<uint16_t> told;
  auto listening = model.subscribe(
      [&](const GameSettings&, content::SettingsChange what) { told.push_back(what.mask); });
  auto& menu = content::SettingsMenu::of(r);
  menu.open(r, [] {});
  const auto* text = menu.panel().valueTexts[content::SettingsPanel::Quality];
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Auto (Medium)");

  model.chooseAuto({"High", 1280, 720}, false);  // a level being tried
  EXPECT_EQ(pictureLevel(r), "High");
  EXPECT_EQ(text->text, "Auto (High)");
  EXPECT_FALSE(fs::exists(content::autoQualityFile())) << "a level on trial is not kept";
  model.chooseAuto({"Low", 1280, 720}, true);
  EXPECT_EQ(pictureLevel(r), "Low");
  model.chooseAuto({"Low", 1280, 720}, true);  // the same level: nobody is told
  std::string warning;
  EXPECT_EQ(content::loadAutoQuality(content::autoQualityFile(), &warning),
            (AutoQualityChoice{"Low", 1280, 720}));
  EXPECT_EQ(warning, "");
  EXPECT_FALSE(fs::exists(content::settingsFile())) << "Auto's choice is not a setting";

  // The player steps the row from Auto to its first level: the player's from now on.
  menu.panel().values[content::SettingsPanel::Quality]->click();
  EXPECT_EQ(model.current().quality, "Low");
  EXPECT_FALSE(model.autoInForce());
  EXPECT_EQ(text->text, "Low");
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).quality, "Low");
  model.chooseAuto({"High", 1920, 1080}, true);  // Auto measures on: the player's level stands
  EXPECT_EQ(pictureLevel(r), "Low");
  EXPECT_EQ(model.qualityLevel(), "Low");

  // Round the levels and back to Auto, which takes its latest choice; the file keeps "".
  for (const char* next : {"Medium", "High", "Auto"}) {
    menu.panel().values[content::SettingsPanel::Quality]->click();
    EXPECT_EQ(model.current().quality, next);
  }
  EXPECT_EQ(text->text, "Auto (High)");
  EXPECT_EQ(pictureLevel(r), "High");
  EXPECT_EQ(content::loadSettings(content::settingsFile(), &warning).quality, "");
  const auto quality = static_cast<uint16_t>(content::Setting::Quality);
  EXPECT_EQ(told, (std::vector<uint16_t>{content::SettingsChange::all().mask, quality, quality,
                                         quality, quality, quality, quality}));
}

// Headless and scripted runs offer no Auto: a quality nobody names is the machine's, the
// panel steps the three levels as it always did, and the cache is never read or written.
TEST_F(AutoQualityFolders, WithoutAutoTheMachinesLevelStandsAsBefore) {
  SettingsModel model(GameSettings{}, {}, "High", {});
  EXPECT_EQ(model.current().quality, "High");
  EXPECT_EQ(model.qualityLevel(), "High");
  model.chooseAuto({"Low", 1280, 720}, true);
  EXPECT_EQ(model.qualityLevel(), "High");
  EXPECT_FALSE(fs::exists(content::autoQualityFile()));
  GameSettings s = model.current();
  const std::vector<std::string> levels = engine::render::QualitySettings().levelNames();
  for (const char* next : {"Low", "Medium", "High"}) {
    s = content::SettingsMenu::stepped(s, levels, content::SettingsPanel::Quality);
    EXPECT_EQ(s.quality, next);
  }
  // Where Auto is offered it sits before the lowest level, both ways round.
  s.quality = "High";
  EXPECT_EQ(content::SettingsMenu::stepped(s, levels, content::SettingsPanel::Quality, +1, true).quality,
            "Auto");
  s.quality = "Low";
  EXPECT_EQ(content::SettingsMenu::stepped(s, levels, content::SettingsPanel::Quality, -1, true).quality,
            "Auto");
}

// The cache file: a choice comes back; anything else is no choice (measured again), with one
// warning for a file that is there but not a choice.
TEST_F(AutoQualityFolders, TheCacheFileGivesAChoiceOrNone) {
  const fs::path file = content::autoQualityFile();
  ASSERT_EQ(file, root_ / "XDG_CACHE_HOME" / "wakerider" / "auto-quality.json");
  std::string warning;
  EXPECT_EQ(content::loadAutoQuality(file, &warning), AutoQualityChoice{});
  EXPECT_EQ(warning, "") << "no file yet is no warning";
  ASSERT_TRUE(content::saveAutoQuality({"Medium", 2560, 1440}, file, &warning)) << warning;
  EXPECT_EQ(content::loadAutoQuality(file, &warning), (AutoQualityChoice{"Medium", 2560, 1440}));
  const std::pair<const char*, const char*> broken[] = {
      {"not json", "is not JSON"},
      {R"({"format": "wakerider-settings", "version": 1})", "is not a Wake Rider file"},
      {R"({"format": "wakerider-auto-quality", "version": 1, "quality": "Ultra",
          "width": 1280, "height": 720})", "/quality"},
      {R"({"format": "wakerider-auto-quality", "version": 1, "quality": "Low",
          "width": 0, "height": 720})", "/width"}};
  for (const auto& [text, why] : broken) {
    std::ofstream(file, std::ios::trunc) << text;
    warning.clear();
    EXPECT_EQ(content::loadAutoQuality(file, &warning), AutoQualityChoice{}) << text;
    EXPECT_NE(warning.find(why), std::string::npos) << warning;
    EXPECT_NE(warning.find("measured again"), std::string::npos) << warning;
  }
}

}  // namespace
