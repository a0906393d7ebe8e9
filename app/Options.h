#pragma once
// The game's command line.
#include <cstdint>
#include <iosfwd>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
  // Limits of the whole-number flags. Numbers are read in decimal only ("0100" is 100).
  static constexpr int64_t kMaxFrames = 1'000'000'000;  // about 190 days of game time at 60 fps
  static constexpr int kMaxLevels = 1'000'000;
  static constexpr int kMaxWindowSide = 16384;

  bool headless = false;
  int level = 0;                  // build index to start in [Limit: >= 0]
  std::optional<int64_t> frames;  // stop after this many frames [Limit: 1..kMaxFrames]
  std::optional<uint32_t> seed;
  std::string tracePath;
  std::string audioOutPath;  // render the run's sound into this WAV
  bool mute = false;
  bool stats = false;  // the performance overlay shown from the first frame (F3 toggles it)
  // The title menu after the logo; a window that nobody scripts always has it.
  bool menu = false;
  std::string screenshotPath;   // save the frame at `screenshotAt` game seconds, then stop
  double screenshotAt = 0.0;    // the first --at
  std::string uiDumpPath;       // the UI as JSON at each --at time
  // Render the run off-screen into this video (.mp4 or .webm) at --width x --height (even),
  // 60 frames per second of game time, with the run's sound.
  std::string videoPath;
  bool noHud = false;  // --no-hud: the picture without the HUD and menus
  // --progress-fd: the video's progress, as lines for the program that started the export,
  // on this open descriptor [Limit: 3..1023]
  std::optional<int> progressFd;
  std::vector<double> atTimes;  // [Units: s] [Limit: finite, >= 0]
  int width = 1280;             // [Limit: 1..kMaxWindowSide]
  int height = 720;             // [Limit: 1..kMaxWindowSide]
  bool fullscreen = false;
  std::string autopilot;   // empty: off; "good", "poor" or "random"
  std::string reportPath;  // the run's JSON summary, written at its end
  // [Limit: 1..kMaxLevels] levels a run plays through its end screens. A headless run always
  // stops after them; a windowed one only when --levels is given (else it plays on).
  int levels = 1;
  bool levelsGiven = false;  // --levels was on the command line
  // The graphics quality level, one of kQualityNames exactly; after parsing never empty (the
  // default is defaultQuality(cores)). It changes the picture only, never the race.
  std::string quality;
  // Scripted pauses for tests and demos (a run never pauses on its own headless): at game
  // time `at` the pause panel opens for `seconds` of frame time, then Resume is pressed, or
  // Restart level for --restart-at (open one frame).
  struct ScriptedPause {
    double at = 0.0;       // [Units: s] [Limit: finite, >= 0]
    double seconds = 0.0;  // [Units: s] [Limit: finite, >= 0]
    bool restart = false;
    bool settings = false;  // --settings-at: the settings panel opens and stays
  };
  std::vector<ScriptedPause> pauses;
  // --hold-key KEY:T:D: the key (by its name, "R", "D", "Left"...) held from game time T for D s.
  struct ScriptedHold {
    std::string key;
    double from = 0.0;     // [Units: s] [Limit: finite, >= 0]
    double seconds = 0.0;  // [Units: s] [Limit: finite, >= 0]
  };
  std::vector<ScriptedHold> holds;
  // The player's settings for this run, over those kept in the settings file (not saved).
  bool qualityGiven = false;  // --quality was on the command line
  std::optional<float> musicVolume;          // [Limit: 0..1]
  std::optional<float> effectsVolume;        // [Limit: 0..1]
  std::optional<float> steeringSensitivity;  // [Limit: 0.5..2]
  std::optional<float> hudScale;             // [Limit: 0.75..1.5]
  std::optional<bool> joystickOnRight;       // --joystick left|right
  std::optional<std::string> difficulty;     // a difficulty's name, exactly as the game writes it
  // Replays: --record writes the run's (first) race to a file; --replay plays one instead of
  // racing (its course, seed, difficulty and pilot are the recorded ones); --ghost races
  // against a replay's craft; --seek starts a replay's viewing at that game time.
  std::string recordPath;
  std::string replayPath;
  std::string ghostPath;
  std::optional<double> seek;  // [Units: s] [Limit: finite, >= 0]

  // The engine's quality level names, cheapest first.
  static constexpr std::array<std::string_view, 3> kQualityNames{"Low", "Medium", "High"};
  // Machines with more cores than this start at High, the others at Medium.
  static constexpr unsigned kHighQualityAboveCores = 4;
};

// The quality level of a run without --quality on a machine with `cores` hardware threads
// (0: unknown, taken as few).
std::string defaultQuality(unsigned cores);

// Parses argv. On --help prints the usage (on --version "wakerider <version>") to `out` and
// returns exit code 0 in `exitCode`; on
// a bad flag or value prints one line to `err` and returns 2. Returns true when the game
// should run; `options` then holds only values within the limits above.
bool parseOptions(int argc, const char* const* argv, Options& options, int& exitCode,
                  std::ostream& out, std::ostream& err);
// The same on the standard streams.
bool parseOptions(int argc, const char* const* argv, Options& options, int& exitCode);

}  // namespace app
