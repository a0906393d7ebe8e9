/*
 * Builds the game's Options from the command line and refuses bad values and combinations that
 * make no sense together. CLI11 splits the arguments and writes the help; numbers arrive as plain
 * text and are read by the strict parsers here. After the parse, parseOptions checks the single
 * values first, then fills in defaults, then tests flags against each other, so the later checks
 * can rely on values already in range. The first problem found ends the work with one line and
 * exit code 2.
 */
#include "app/Options.h"

#include <fcntl.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "content/settings/Difficulty.h"

namespace app {

namespace {

// Whole numbers are read here rather than by CLI11, which takes a leading 0 for octal and
// lets some overflows through.
std::optional<int64_t> parseWhole(const std::string& text, int64_t lo, int64_t hi) {
  // from_chars takes no leading spaces or plus sign and ignores the locale. With base 10 "0100"
  // gives 100.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // ptr short of the end means leftovers, as in "12x"; ec reports text with no number or one too
  // large for 64 bits. A minus sign is read, so negative numbers are turned away by lo.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi)
    return std::nullopt;
  return value;
}

// Reads any finite number of 0 or more, so the volume and scale flags use it too and add their own
// range.
std::optional<double> parseSeconds(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts "inf" and "nan" as doubles, which is why isfinite is needed; "1e3" passes
  // as 1000 and "1e999" fails through ec.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0)
    return std::nullopt;
  return value;
}

// Control characters escaped, so that a message stays on one line.
std::string escaped(std::string_view text) {
  std::string out;
  // The unsigned type matters: as a signed char, a UTF-8 byte above 0x7f would be negative, pass
  // the test below 0x20 and be escaped. A newline becomes the four characters \x0a.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A value as a message quotes it: escaped, and cut when long.
std::string shown(const std::string& text) {
  // The cut is made before escaping, at 40 bytes of the original text, so the quoted form can be
  // longer than 40. Exactly 40 bytes are shown whole; 41 get the dots.
  return "'" + escaped(std::string_view(text).substr(0, 40)) + (text.size() > 40 ? "...'" : "'");
}

// Two outputs that would end up in one file. Character devices (/dev/null) may be shared.
// Paths are made absolute first: weakly_canonical keeps a relative path relative when no part
// of it exists yet, so "same.json" and "./same.json" once looked like two files.
bool sameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // The error_code overloads keep the filesystem calls from throwing on an unreadable path.
  std::error_code ec;
  if (fs::is_character_file(a, ec)) return false;
  // When both files exist, equivalent compares the files themselves, so hard links and symbolic
  // links to one file are recognised under different names.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  // For a file still to be created, weakly_canonical resolves the part of the path that exists,
  // links included, and tidies the rest as text. The lambda reports failure through the shared ec.
  auto resolved = [&ec](const std::string& path) {
    const fs::path whole = fs::absolute(path, ec);
    return ec ? whole : fs::weakly_canonical(whole, ec);
  };
  // ec has to be tested after each call, because the next one overwrites it. If either path cannot
  // be resolved, the comparison falls back to the text as typed.
  const fs::path ca = resolved(a);
  if (ec) return a == b;
  const fs::path cb = resolved(b);
  if (ec) return a == b;
  return ca == cb;
}

}  // namespace

std::string defaultQuality(unsigned cores) {
  // The numbers index kQualityNames, so its order must hold: 2 is High and 1 is Medium. 4 cores
  // give Medium, 5 give High, and Low is not chosen by default.
  return std::string(Options::kQualityNames[cores > Options::kHighQualityAboveCores ? 2 : 1]);
}

// Expects a fresh Options: the lists are appended to, and strings and switches are written during
// the parse, so after a false return `options` may be partly filled. exitCode is set only when the
// result is false.
bool parseOptions(int argc, const char* const* argv, Options& options, int& exitCode,
                  std::ostream& out, std::ostream& err) {
  // The descriptions below serve twice, in --help and, through wr_gen_manpage, in the manual page.
  // helpOptions splits a line at the first double space, so names and type names must not contain
  // one.
  CLI::App cli{"Wake Rider: a jet-ski race on a sunny sea", "wakerider"};
  cli.set_version_flag("--version", std::string("wakerider ") + WAKERIDER_VERSION,
                       "print the game's version and exit");
  // Numeric flags are bound to strings, so that CLI11 hands over what was typed and the parsers
  // above decide. Each text is read only after the parse.
  std::string levelText, framesText, seedText, widthText, heightText, levelsText, progressText;
  std::vector<std::string> atTexts, pauseTexts, restartTexts, settingsTexts, holdTexts;
  std::string musicText, effectsText, sensitivityText, hudText, joystickText, difficultyText;
  cli.add_flag("--headless", options.headless,
               "no window and no sound device; 1/60 s of game time per frame, as fast as the "
               "CPU allows");
  // The returned pointers belong to cli and are used for count(), which tells a flag that was
  // given from one left at its default. They must not outlive this function.
  auto* level = cli.add_option("--level", levelText,
                               "build index to start in (0 start-up, 1 playground, 2+ levels)")
                    ->type_name("N");
  auto* frames = cli.add_option("--frames", framesText, "stop after this many frames (decimal)")
                     ->type_name("N");
  auto* seed = cli.add_option("--seed", seedText, "seed of the random generator (0 to 4294967295)")
                   ->type_name("S");
  auto* trace =
      cli.add_option("--trace", options.tracePath,
                     "write every game event and scene load to FILE, one JSON object per line")
          ->type_name("FILE");
  auto* audioOut =
      cli.add_option("--audio-out", options.audioOutPath,
                     "render the mixed sound of the run into FILE.wav (48 kHz stereo), in step "
                     "with game time")
          ->type_name("FILE");
  cli.add_flag("--mute", options.mute, "no sound");
  cli.add_flag("--stats", options.stats,
               "start with the performance overlay shown (F3 shows and hides it)");
  cli.add_flag("--menu", options.menu,
               "show the title menu after the logo also in a headless or scripted run");
  auto* screenshot = cli.add_option("--screenshot", options.screenshotPath,
                                    "render the frame at --at seconds of game time into FILE.png "
                                    "and exit")
                        ->type_name("FILE");
  auto* video = cli.add_option("--video", options.videoPath,
                               "render the run off-screen into FILE.mp4 (H.264 and AAC) or "
                               "FILE.webm (VP9 and Opus) at --width x --height, 60 frames per "
                               "second of game time, with its sound")
                    ->type_name("FILE");
  cli.add_flag("--no-hud", options.noHud, "leave the HUD and menus out of the picture");
  auto* progressFd =
      cli.add_option("--progress-fd", progressText,
                     "with --video, report the progress on the open descriptor FD for the "
                     "program that started the export, one line \"frames DONE TOTAL FPS "
                     "SECONDS_LEFT\" ten times a second; the export stops when it closes")
          ->type_name("FD");
  auto* uiDump = cli.add_option("--ui-dump", options.uiDumpPath,
                                "write the UI (every active element's path, alpha, text, fill, "
                                "position and scale) to FILE as JSON at each --at time")
                    ->type_name("FILE");
  // A vector behind the flag collects the values of repeated uses. The same holds for the pause,
  // restart, settings and key flags.
  cli.add_option("--at", atTexts,
                 "game time of the --screenshot, or of each --ui-dump (may be repeated), in "
                 "seconds")
      ->type_name("SECONDS");
  auto* music = cli.add_option("--music-volume", musicText, "music volume, 0 to 1")
                    ->type_name("V");
  auto* effects = cli.add_option("--effects-volume", effectsText, "effects volume, 0 to 1")
                      ->type_name("V");
  auto* sensitivity =
      cli.add_option("--steering-sensitivity", sensitivityText,
                     "how strongly the joystick, pad and keys steer, 0.5 to 2 (default 1)")
          ->type_name("X");
  auto* hud = cli.add_option("--hud-scale", hudText, "size of the race HUD, 0.75 to 1.5")
                  ->type_name("X");
  auto* joystick = cli.add_option("--joystick", joystickText,
                                  "the on-screen joystick's side: left or right")
                       ->type_name("SIDE");
  auto* difficulty = cli.add_option("--difficulty", difficultyText,
                                    "how hard the rivals race: Easy, Normal (the courses as made) "
                                    "or Hard, the case as written")
                         ->type_name("LEVEL");
  cli.add_option("--pause-at", pauseTexts,
                 "open the pause panel at game time T for D seconds, then resume (may be "
                 "repeated; for tests)")
      ->type_name("T:D");
  cli.add_option("--restart-at", restartTexts,
                 "open the pause panel at game time T and press Restart level (may be "
                 "repeated; for tests)")
      ->type_name("SECONDS");
  cli.add_option("--hold-key", holdTexts,
                 "hold KEY (A, D, R, Left...) from game time T for D seconds, as the player "
                 "would (may be repeated; for tests and pictures)")
      ->type_name("KEY:T:D");
  cli.add_option("--settings-at", settingsTexts,
                 "open the pause panel at game time T and its Settings (for pictures and tests)")
      ->type_name("SECONDS");
  auto* record = cli.add_option("--record", options.recordPath,
                                "record the run's race into FILE, a replay that --replay plays "
                                "the same, frame for frame")
                    ->type_name("FILE");
  auto* replay = cli.add_option("--replay", options.replayPath,
                                "play the race recorded in FILE (headless: the same trace as the "
                                "race; in a window: the replay viewer)")
                    ->type_name("FILE");
  auto* ghost = cli.add_option("--ghost", options.ghostPath,
                               "race against a see-through copy of the player's craft recorded "
                               "in FILE; it never touches the race")
                    ->type_name("FILE");
  std::string seekText;
  auto* seek = cli.add_option("--seek", seekText,
                              "with --replay, start watching it at T seconds of the race")
                   ->type_name("T");
  auto* width =
      cli.add_option("--width", widthText, "window width in points (default 1280)")->type_name("W");
  auto* height = cli.add_option("--height", heightText, "window height in points (default 720)")
                     ->type_name("H");
  cli.add_flag("--fullscreen", options.fullscreen,
               "start in fullscreen (F11 or Alt+Enter toggles)");
  // expected(0, 1) makes the pilot's name optional, so both "--autopilot" and "--autopilot poor"
  // parse. The name itself is checked after the parse.
  auto* autopilot =
      cli.add_option(
             "--autopilot", options.autopilot,
             "a pilot steers the player's craft: good (rides the guide line, takes canisters), "
             "poor, or random (a careless new player, from --seed)")
          ->expected(0, 1)
          ->type_name("PILOT")
          ->default_str("good");
  auto* report = cli.add_option("--report", options.reportPath,
                                "write a JSON summary of every level played (result, race time, "
                                "standings) to FILE at the end of the run")
                    ->type_name("FILE");
  auto* levels = cli.add_option("--levels", levelsText,
                                "with --autopilot, play on through the end screens until N "
                                "levels have been played, then stop 2 s after the last result "
                                "(also in a window)")
                     ->type_name("N");
  auto* quality = cli.add_option("--quality", options.quality,
                                 "graphics quality: Low, Medium or High, the case as written "
                                 "(default: Auto, measured, in a window the player plays; headless or "
                                 "scripted, Medium on 4 cores or fewer, High above); the race "
                                 "plays the same at every level")
                      ->type_name("LEVEL");
  // A level left out gets the same line as a wrong one, naming the three.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A following argument that starts with a hyphen counts as the next flag, so "--quality
    // --mute" is a level left out. The i + 1 == argc test must come first, as it guards the read
    // of argv[i + 1]. Being ahead of the parse, this message wins even when --help is also
    // present.
    if (arg == "--quality=" || (arg == "--quality" && (i + 1 == argc || argv[i + 1][0] == '-'))) {
      err << "wakerider: --quality needs a level: expected Low, Medium or High (see --help)\n";
      exitCode = 2;
      return false;
    }
  }
  try {
    // parse reports help, version and errors by throwing. The help and version types derive from
    // ParseError, so their handlers must stay ahead of the general one, or --help would end as an
    // error with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    exitCode = 0;
    return false;
  } catch (const CLI::CallForVersion& e) {
    // For --version the exception carries the version string set above.
    out << e.what() << "\n";
    exitCode = 0;
    return false;
  } catch (const CLI::ParseError& e) {
    // The message can quote what the user typed, so trailing line ends are dropped and other
    // control characters escaped to keep the promise of one line.
    std::string what = e.what();
    while (!what.empty() && (what.back() == '\n' || what.back() == '\r')) what.pop_back();
    err << "wakerider: " << escaped(what) << " (see --help)\n";
    exitCode = 2;
    return false;
  }
  // Returns false so that a check can report and leave in one statement, `return fail(...)`.
  auto fail = [&](const std::string& line) {
    err << "wakerider: " << line << " (see --help)\n";
    exitCode = 2;
    return false;
  };
  // Each whole-number flag: its decimal value within [lo, hi], or one line naming it.
  struct Whole {
    CLI::Option* option;
    const std::string& text;
    int64_t lo, hi;
  };
  // The position in this table is the index into `values` below: a new flag goes at the end, or
  // the numbered reads after the loop must be shifted too. Descriptors start at 3 because 0 to 2
  // are the standard streams.
  const Whole wholes[] = {
      {level, levelText, 0, std::numeric_limits<int>::max()},
      {frames, framesText, 1, Options::kMaxFrames},
      {seed, seedText, 0, std::numeric_limits<uint32_t>::max()},
      {width, widthText, 1, Options::kMaxWindowSide},
      {height, heightText, 1, Options::kMaxWindowSide},
      {levels, levelsText, 1, Options::kMaxLevels},
      {progressFd, progressText, 3, 1023},
  };
  // Entries of flags not given stay 0 and must not be used, which is why each read below is
  // guarded by count().
  int64_t values[std::size(wholes)] = {};
  for (size_t i = 0; i < std::size(wholes); ++i) {
    const Whole& w = wholes[i];
    // Skipping an absent flag keeps the default from Options and spares its empty text from being
    // refused.
    if (w.option->count() == 0) continue;
    const auto value = parseWhole(w.text, w.lo, w.hi);
    if (!value)
      return fail(w.option->get_name() + " " + shown(w.text) + ": expected a whole number from " +
                  std::to_string(w.lo) + " to " + std::to_string(w.hi));
    values[i] = *value;
  }
  // The casts cannot lose anything, since each value has passed the limits of its row; the seed's
  // upper limit is exactly the largest uint32_t.
  if (level->count()) options.level = static_cast<int>(values[0]);
  if (frames->count()) options.frames = values[1];
  if (seed->count()) options.seed = static_cast<uint32_t>(values[2]);
  if (width->count()) options.width = static_cast<int>(values[3]);
  if (height->count()) options.height = static_cast<int>(values[4]);
  if (levels->count()) options.levels = static_cast<int>(values[5]);
  // Kept apart from the number, because "--levels 1" gives the same value as the default.
  options.levelsGiven = levels->count() > 0;
  if (progressFd->count()) options.progressFd = static_cast<int>(values[6]);
  // Times stay in the order typed, not sorted; the first one later becomes screenshotAt.
  for (const std::string& text : atTexts) {
    const auto at = parseSeconds(text);
    if (!at)
      return fail("--at " + shown(text) + ": expected a finite number of seconds, 0 or more");
    options.atTimes.push_back(*at);
  }
  // `value` refers to the optional inside `options`, so the loop below stores a result without
  // knowing which setting it is.
  struct Fraction {
    CLI::Option* option;
    const std::string& text;
    float lo, hi;
    std::optional<float>& value;
  };
  const Fraction fractions[] = {{music, musicText, 0.0f, 1.0f, options.musicVolume},
                                {effects, effectsText, 0.0f, 1.0f, options.effectsVolume},
                                {sensitivity, sensitivityText, 0.5f, 2.0f,
                                 options.steeringSensitivity},
                                {hud, hudText, 0.75f, 1.5f, options.hudScale}};
  for (const Fraction& f : fractions) {
    if (f.option->count() == 0) continue;
    const auto value = parseSeconds(f.text);
    // Both ends are allowed: a volume of "1" passes and "1.01" does not. The limits in the table
    // are exact in binary, so comparing the float limits with a double brings no rounding at the
    // edges.
    if (!value || *value < f.lo || *value > f.hi) {
      // A stream prints the limit 0.75 as "0.75", where std::to_string would give "0.750000".
      std::ostringstream line;
      line << f.option->get_name() << " " << shown(f.text) << ": expected a number from " << f.lo
           << " to " << f.hi;
      return fail(line.str());
    }
    f.value = static_cast<float>(*value);
  }
  // Without the flag the optional stays empty, which is different from a chosen left side (false).
  if (joystick->count() > 0) {
    if (joystickText != "left" && joystickText != "right")
      return fail("--joystick " + shown(joystickText) + ": expected left or right");
    options.joystickOnRight = joystickText == "right";
  }
  if (difficulty->count() > 0) {
    // The name is looked up only to test it; the text is stored as typed.
    if (!content::difficultyNamed(difficultyText))
      return fail("--difficulty " + shown(difficultyText) +
                  ": expected Easy, Normal or Hard (the case as written)");
    options.difficulty = difficultyText;
  }
  for (const std::string& text : pauseTexts) {
    // For "12:3" the pause is at 12 for 3 seconds. Without a colon substr takes the whole text as
    // the time, and the missing length causes the refusal. In "1:2:3" the length would be "2:3",
    // which parseSeconds rejects for its leftovers.
    const size_t colon = text.find(':');
    const auto at = parseSeconds(text.substr(0, colon));
    const auto seconds =
        colon == std::string::npos ? std::nullopt : parseSeconds(text.substr(colon + 1));
    if (!at || !seconds)
      return fail("--pause-at " + shown(text) +
                  ": expected T:D, two finite numbers of seconds, 0 or more");
    // The three kinds of scripted pause share one list, told apart by their last fields. Entries
    // are grouped by flag (pauses, then restarts, then settings) and not sorted by time.
    options.pauses.push_back({*at, *seconds, false});
  }
  for (const std::string& text : restartTexts) {
    const auto at = parseSeconds(text);
    if (!at)
      return fail("--restart-at " + shown(text) +
                  ": expected a finite number of seconds, 0 or more");
    options.pauses.push_back({*at, 0.0, true});
  }
  for (const std::string& text : holdTexts) {
    // "Left:2.5:1" has its colons at 4 and 8, giving the key "Left", the start 2.5 and the length
    // 1. If either colon is missing, b is npos and both numbers are absent. The a == 0 test below
    // refuses an empty key, as in ":1:2". Whether the key's name exists is not checked here.
    const size_t a = text.find(':');
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    const auto from = b == std::string::npos ? std::nullopt : parseSeconds(text.substr(a + 1, b - a - 1));
    const auto seconds = b == std::string::npos ? std::nullopt : parseSeconds(text.substr(b + 1));
    if (!from || !seconds || a == 0)
      return fail("--hold-key " + shown(text) +
                  ": expected KEY:T:D, a key's name and two numbers of seconds, 0 or more");
    options.holds.push_back({text.substr(0, a), *from, *seconds});
  }
  for (const std::string& text : settingsTexts) {
    const auto at = parseSeconds(text);
    if (!at)
      return fail("--settings-at " + shown(text) +
                  ": expected a finite number of seconds, 0 or more");
    // The fourth field marks the settings panel; seconds stays 0.
    options.pauses.push_back({*at, 0.0, false, true});
  }

  // "--autopilot" alone means the good pilot; "--autopilot=" or '' is a value left out.
  bool emptyPilot = false;
  // The raw arguments are searched as well as the parsed results, so that an empty value written
  // with an equals sign is told apart from the bare flag.
  for (int i = 1; i < argc; ++i) emptyPilot |= std::string_view(argv[i]) == "--autopilot=";
  for (const std::string& r : autopilot->results()) emptyPilot |= r.empty();
  if (emptyPilot) return fail("--autopilot needs a pilot: good, poor or random");
  if (autopilot->count() > 0 && options.autopilot.empty()) options.autopilot = "good";
  // An empty string means no pilot and passes; since the bare flag was turned into "good" just
  // above, it stands only for a flag not given.
  if (!options.autopilot.empty() && options.autopilot != "good" && options.autopilot != "poor" &&
      options.autopilot != "random")
    return fail("--autopilot " + shown(options.autopilot) + ": expected good, poor or random");

  // Has to be recorded here, because quality is filled in either way and no longer shows whether
  // the player chose it.
  options.qualityGiven = quality->count() > 0;
  if (quality->count() > 0) {
    bool known = false;
    // The comparison is exact, so "high" is refused.
    for (std::string_view name : Options::kQualityNames) known |= options.quality == name;
    if (!known)
      return fail("--quality " + shown(options.quality) +
                  ": expected Low, Medium or High (the case as written)");
  } else {
    // hardware_concurrency may return 0 when the count is unknown, which defaultQuality turns into
    // Medium.
    options.quality = defaultQuality(std::thread::hardware_concurrency());
  }

  // The number is checked before the need for --replay, so a bad time is reported first.
  if (seek->count() > 0) {
    const auto at = parseSeconds(seekText);
    if (!at)
      return fail("--seek " + shown(seekText) + ": expected a finite number of seconds, 0 or more");
    if (replay->count() == 0) return fail("--seek needs --replay FILE");
    options.seek = *at;
  }
  // count() is what tells `--replay ""` from no --replay at all; by the path alone both are empty.
  for (CLI::Option* input : {replay, ghost})
    if (input->count() > 0 && (input == replay ? options.replayPath : options.ghostPath).empty())
      return fail(input->get_name() + " needs a file name");
  if (replay->count() > 0) {
    // A replay is its race as recorded: nothing may steer it or change how it goes.
    const std::pair<CLI::Option*, const char*> raceFlags[] = {
        {autopilot, "--autopilot"}, {level, "--level"},     {seed, "--seed"},
        {difficulty, "--difficulty"}, {levels, "--levels"}};
    // Tests whether the flag was given, not its value, so even "--level 0", equal to the default,
    // is refused. With several of them, the first in the table is named.
    for (const auto& [option, name] : raceFlags)
      if (option->count() > 0)
        return fail(std::string("--replay plays the race as it was recorded: drop ") + name);
    if (record->count() > 0 && !options.headless)
      return fail("--record with --replay needs --headless (the viewer's seeks are not a race)");
    // Looks at the texts as typed, which covers all four scripted flags, although three of them
    // were merged into options.pauses.
    if (!pauseTexts.empty() || !restartTexts.empty() || !settingsTexts.empty() ||
        !holdTexts.empty())
      return fail("--replay plays the race as it was recorded: drop the scripted pauses and keys");
  }

  struct Output {
    CLI::Option* option;
    const std::string& path;
  };
  // Each flag that writes a file belongs in this table: it brings both the empty-name check and
  // the comparison with the other outputs.
  const Output outputs[] = {{trace, options.tracePath},
                            {audioOut, options.audioOutPath},
                            {screenshot, options.screenshotPath},
                            {uiDump, options.uiDumpPath},
                            {video, options.videoPath},
                            {report, options.reportPath},
                            {record, options.recordPath}};
  // An empty path would look like a flag left out to the checks below, so it is refused while
  // count() can still tell.
  for (const Output& o : outputs)
    if (o.option->count() > 0 && o.path.empty())
      return fail(o.option->get_name() + " needs a file name");
  // j starts after i, so each pair is compared once and no output with itself: 21 pairs for the 7
  // outputs. Unused outputs have empty paths and are skipped.
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[i].path.empty() && !outputs[j].path.empty() &&
          sameFile(outputs[i].path, outputs[j].path))
        return fail(outputs[i].option->get_name() + " and " + outputs[j].option->get_name() +
                    " name the same file " + shown(outputs[i].path));

  // The default of 1 passes without a pilot, and so does an explicit "--levels 1"; only a second
  // level needs the end screens pressed.
  if (options.levels > 1 && options.autopilot.empty())
    return fail("--levels needs --autopilot to press the end screens' buttons");
  // Together with the next check this makes times and their users come in pairs, so a screenshot
  // or UI dump has at least one time from here on.
  if (!options.atTimes.empty() && screenshot->count() == 0 && uiDump->count() == 0)
    return fail("--at needs --screenshot or --ui-dump");
  if ((screenshot->count() > 0 || uiDump->count() > 0) && options.atTimes.empty())
    return fail("--screenshot and --ui-dump need --at SECONDS");
  // Also set when only --ui-dump uses the times; without --at it keeps its default of 0.
  if (!options.atTimes.empty()) options.screenshotAt = options.atTimes.front();
  if (!options.screenshotPath.empty() && options.headless)
    return fail("--screenshot needs rendering: drop --headless");
  if (options.fullscreen && options.headless)
    return fail("--fullscreen needs a window: drop --headless");
  if (!options.videoPath.empty()) {
    if (options.headless) return fail("--video needs rendering: drop --headless");
    if (!options.screenshotPath.empty())
      return fail("--video and --screenshot cannot be used together");
    if (options.fullscreen) return fail("--video renders off-screen: drop --fullscreen");
    // Checks the final sizes, so the default 1280 x 720 passes with neither flag given, while
    // "--width 1281" fails.
    if (options.width % 2 != 0 || options.height % 2 != 0)
      return fail("--video needs an even --width and --height");
  }
  // Tests whether the optional holds a value, not the descriptor's number.
  if (options.progressFd) {
    if (options.videoPath.empty()) return fail("--progress-fd needs --video");
    // F_GETFD only reads the descriptor's flags, so it changes nothing for the program at the
    // other end; a negative result means that the number is not open in this process.
    if (fcntl(*options.progressFd, F_GETFD) < 0)
      return fail("--progress-fd " + std::to_string(*options.progressFd) +
                  ": not an open descriptor");
  }
  if (!options.audioOutPath.empty() && options.mute)
    return fail("--audio-out and --mute cannot be used together");
  // Runs that step 1/60 s per frame know when their last frame falls.
  if (options.frames &&
      (options.headless || !options.screenshotPath.empty() || !options.videoPath.empty())) {
    // 600 frames end at 10 s: "--at 10" passes and "--at 10.1" is refused. The small tolerance
    // lets rounded decimals through: 100 frames end at 1.66666... s, and "1.6666667" is still
    // accepted.
    const double end = static_cast<double>(*options.frames) / 60.0;
    for (double at : options.atTimes)
      if (at > end + 1e-6) {
        std::ostringstream line;
        line << "--at " << at << " is after the last of the " << *options.frames << " frames ("
             << end << " s)";
        return fail(line.str());
      }
  }
  return true;
}

// The longer form takes its streams as arguments, which is how wr_gen_manpage catches the help in
// a string instead of printing it.
bool parseOptions(int argc, const char* const* argv, Options& options, int& exitCode) {
  return parseOptions(argc, argv, options, exitCode, std::cout, std::cerr);
}

}  // namespace app
