#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int level = 0;                  // build index to start in
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<uint32_t> seed;
  std::string tracePath;
  std::string audioOutPath;  // render the run's sound into this WAV
  bool mute = false;
  std::string screenshotPath;  // save the frame at `screenshotAt` game seconds, then stop
  double screenshotAt = 0.0;   // the first --at
  std::string uiDumpPath;      // the UI as JSON at each --at time
  std::vector<double> atTimes;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string autopilot;   // empty: off; "good", "poor" or "random"
  std::string reportPath;  // the run's JSON summary, written at its end
  int levels = 1;          // [Limit: >= 1] levels a headless run plays through its end screens
};

// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`; on a bad
// flag or value prints one line and returns 2. Returns true when the game should run.
bool parseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace app
