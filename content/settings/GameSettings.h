#pragma once
// The player's settings and best times, kept between runs in the user's configuration folder
// ($XDG_CONFIG_HOME/wakerider/, else ~/.config/wakerider/) as two small JSON files. A file is
// written whole or not at all: a new file next to it, then renamed over it. A missing file is
// the defaults; a broken or foreign one gives one warning naming it, and the defaults.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/settings/Difficulty.h"

namespace content {

struct GameSettings {
  float musicVolume = 1.0f;    // [Limit: 0..1] 1: the mix as made
  float effectsVolume = 1.0f;  // [Limit: 0..1]
  std::string quality;  // "Low", "Medium" or "High"; empty: the machine's (Auto where offered)
  bool fullscreen = false;
  bool joystickOnRight = false;      // for left-handed play
  float steeringSensitivity = 1.0f;  // [Limit: kMinSensitivity..kMaxSensitivity] x the input
  float hudScale = 1.0f;             // [Limit: kMinHudScale..kMaxHudScale] x the HUD's size
  Difficulty difficulty = Difficulty::Normal;  // the rivals' pace, from the next race

  static constexpr float kMinSensitivity = 0.5f;
  static constexpr float kMaxSensitivity = 2.0f;
  static constexpr float kMinHudScale = 0.75f;
  static constexpr float kMaxHudScale = 1.5f;

  bool operator==(const GameSettings&) const = default;
};

// playerFolder(PlayerFolder::Config), or empty when neither XDG_CONFIG_HOME nor HOME gives
// one (nothing is kept then).
std::filesystem::path configFolder();
std::filesystem::path settingsFile();   // configFolder() / "settings.json", or empty
std::filesystem::path bestTimesFile();  // configFolder() / "best-times.json", or empty

// Reads the settings; `warning` gets one line for a file that is there but cannot be used.
GameSettings loadSettings(const std::filesystem::path& file, std::string* warning);
// False with one line in `error` when the file cannot be written in full.
bool saveSettings(const GameSettings& settings, const std::filesystem::path& file,
                  std::string* error);

// Auto quality's choice for this machine, kept in the cache folder (the game can measure it
// again): the level and the window size it was measured at.
struct AutoQualityChoice {
  std::string quality;  // "Low", "Medium" or "High"; empty: none measured yet
  int width = 0;        // [Units: px] the drawable it was measured at
  int height = 0;       // [Units: px]
  bool operator==(const AutoQualityChoice&) const = default;
};

// playerFolder(PlayerFolder::Cache) / "auto-quality.json", or empty.
std::filesystem::path autoQualityFile();
// A missing file is no choice; a broken or foreign one is one warning and no choice.
AutoQualityChoice loadAutoQuality(const std::filesystem::path& file, std::string* warning);
bool saveAutoQuality(const AutoQualityChoice& choice, const std::filesystem::path& file,
                     std::string* error);

// Best race times per course as raced, in seconds, keyed by the course's name and its laps
// ("Coral Bay, 2 laps"): an edit of a course to other laps keeps bests of its own. A time
// kept under a course's name alone (before laps were part of the key) stays in the file but
// is no course's best, since nobody knows over how many laps it was raced.
// Time trials (the course raced alone) keep their bests apart, under "timeTrials" with the
// race time at each lap line: a file from before time trials has none and reads as it did.
class BestTimes {
 public:
  static std::string key(const std::string& course, int laps);

  struct Trial {
    // [Units: s] [Limit: 1..kMaxLaps entries, each > 0 and above the one before] the race
    // time at each lap line; the last is the finish
    std::vector<double> laps;
    double seconds() const { return laps.empty() ? 0.0 : laps.back(); }
    bool operator==(const Trial&) const = default;
  };
  static constexpr size_t kMaxLaps = 16;  // [Limit: >= the most laps a level file may have]

  static BestTimes load(const std::filesystem::path& file, std::string* warning);
  bool save(const std::filesystem::path& file, std::string* error) const;

  std::optional<double> best(const std::string& course) const;
  bool empty() const { return times_.empty() && trials_.empty(); }
  // Keeps `seconds` if it beats the course's best (or is the first); true when it did.
  bool record(const std::string& course, double seconds);

  std::optional<Trial> bestTrial(const std::string& course) const;
  const std::map<std::string, Trial>& trials() const { return trials_; }
  // Keeps the trial if it beats the course's best trial (or is the first); true when it did.
  // A trial outside the limits above is never kept.
  bool recordTrial(const std::string& course, const Trial& trial);

 private:
  std::map<std::string, double> times_;
  std::map<std::string, Trial> trials_;
};

}  // namespace content
