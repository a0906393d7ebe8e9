#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

bool parseOptions(int argc, char** argv, Options& options, int& exitCode) {
  CLI::App cli{"Wake Rider: a jet-ski race on a sunny sea", "wakerider"};
  cli.add_flag("--headless", options.headless,
               "no window and no sound device; 1/60 s of game time per frame, as fast as the "
               "CPU allows");
  cli.add_option("--level", options.level, "build index to start in (0 start-up, 2+ levels)");
  cli.add_option("--frames", options.frames, "stop after this many frames");
  cli.add_option("--seed", options.seed, "seed of the random generator");
  cli.add_option("--trace", options.tracePath,
                 "write every game event and scene load to FILE, one JSON object per line");
  cli.add_option("--audio-out", options.audioOutPath,
                 "render the mixed sound of the run into FILE.wav (48 kHz stereo), in step with "
                 "game time");
  cli.add_flag("--mute", options.mute, "no sound");
  auto* screenshot = cli.add_option("--screenshot", options.screenshotPath,
                                    "render the frame at --at seconds of game time into FILE.png "
                                    "and exit");
  auto* uiDump = cli.add_option("--ui-dump", options.uiDumpPath,
                                "write the UI (every active element's path, alpha, text, fill, "
                                "position and scale) to FILE as JSON at each --at time");
  cli.add_option("--at", options.atTimes,
                 "game time of the --screenshot, or of each --ui-dump (may be repeated), in "
                 "seconds");
  cli.add_option("--width", options.width, "window width in points (default 1280)");
  cli.add_option("--height", options.height, "window height in points (default 720)");
  cli.add_flag("--fullscreen", options.fullscreen,
               "start in fullscreen (F11 or Alt+Enter toggles)");
  auto* autopilot =
      cli.add_option(
             "--autopilot", options.autopilot,
             "a pilot steers the player's craft: good (rides the guide line, takes canisters), "
             "poor, or random (a careless new player, from --seed)")
          ->expected(0, 1)
          ->default_str("good")
          ->check(CLI::IsMember({"good", "poor", "random"}));
  cli.add_option("--report", options.reportPath,
                 "write a JSON summary of every level played (result, race time, standings) "
                 "to FILE at the end of the run");
  cli.add_option("--levels", options.levels,
                 "with --autopilot, play on through the end screens until N levels have been "
                 "played (headless runs stop 2 s after the last result)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    exitCode = 0;
    return false;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    std::cerr << "wakerider: " << what << " (see --help)\n";
    exitCode = 2;
    return false;
  }
  auto fail = [&](const std::string& line) {
    std::cerr << "wakerider: " << line << " (see --help)\n";
    exitCode = 2;
    return false;
  };
  if (autopilot->count() > 0 && options.autopilot.empty()) options.autopilot = "good";
  if (options.level < 0) return fail("--level must be 0 or more");
  if (options.levels < 1) return fail("--levels must be 1 or more");
  if (options.levels > 1 && options.autopilot.empty())
    return fail("--levels needs --autopilot to press the end screens' buttons");
  if (options.frames && *options.frames <= 0) return fail("--frames must be 1 or more");
  for (double at : options.atTimes)
    if (at < 0.0) return fail("--at must be 0 or more");
  if (!options.atTimes.empty() && screenshot->count() == 0 && uiDump->count() == 0)
    return fail("--at needs --screenshot or --ui-dump");
  if ((screenshot->count() > 0 || uiDump->count() > 0) && options.atTimes.empty())
    return fail("--screenshot and --ui-dump need --at SECONDS");
  if (!options.atTimes.empty()) options.screenshotAt = options.atTimes.front();
  if (options.width < 1 || options.height < 1 || options.width > 16384 || options.height > 16384)
    return fail("--width and --height must be 1 to 16384");
  if (!options.screenshotPath.empty() && options.headless)
    return fail("--screenshot needs rendering: drop --headless");
  if (!options.audioOutPath.empty() && options.mute)
    return fail("--audio-out and --mute cannot be used together");
  return true;
}

}  // namespace app
