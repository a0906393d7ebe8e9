#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

TEST(CommandLine, BadFlagsAndValuesPrintOneLineAndExitWithTwo) {
  const std::string file = e2e::tempFile("twice.json");
  const std::string relative = std::filesystem::path(e2e::tempFile("twice_here.json")).filename();
  const std::string cases[] = {
      "--bogus", "--level x", "--level -1", "--frames 0", "--seed", "--level 99 --headless",
      "--mute --audio-out a.wav --headless", "--at 3", "--headless --ui-dump u.json",
      "--screenshot s.png --at -1",
      // Values that used to be taken silently: an overflow ran for ever, '' read as 0.
      "--headless --level 2 --frames 99999999999999999999999", "--headless --frames 1e3",
      "--headless --frames ''", "--headless --level ''", "--headless --level 2x",
      "--headless --seed ''", "--headless --seed 4294967296", "--headless --seed -1",
      "--headless --levels ''", "--width 0x10",
      "--headless --autopilot=", "--headless --autopilot=fast", "--headless --autopilot ''",
      "--headless --ui-dump u.json --at nan", "--headless --ui-dump u.json --at inf",
      "--headless --ui-dump u.json --at 1e400", "--headless --ui-dump u.json --at ''",
      "--headless --ui-dump u.json --at 2s",
      // An --at the run's frames never reach.
      "--headless --level 2 --frames 60 --ui-dump u.json --at 1.5", "--headless --trace ''",
      "--headless --report ''", "--headless --audio-out ''", "--headless --ui-dump '' --at 1",
      "--screenshot '' --at 1",
      // Two outputs into one file, however it is spelled.
      "--headless --trace " + file + " --report " + file,
      "--headless --trace " + file + " --report " + file + "/../" +
          std::filesystem::path(file).filename().string(),
      "--headless --audio-out " + file + " --ui-dump " + file + " --at 1",
      // Relative names of one file, none of it there yet (once taken for two files).
      "--headless --trace " + relative + " --report ./" + relative, "--fullscreen --headless",
      "--headless --difficulty hard", "--headless --difficulty", "--headless --difficulty ''",
      // A video needs rendering, its own picture and even sides.
      "--headless --video v.mp4", "--video v.mp4 --screenshot s.png --at 1",
      "--video v.mp4 --fullscreen", "--video v.mp4 --width 641", "--video ''",
      "--video " + file + " --trace " + file,
      // The progress for a program goes to a descriptor it opened, of a video.
      "--video v.mp4 --progress-fd 2", "--video v.mp4 --progress-fd 900",
      "--headless --progress-fd 1000", "--video v.mp4 --progress-fd x",
      // A control character in a value stays on the one line.
      "--headless --level \"$(printf '2\\n3')\"", "\"$(printf '\\055\\055bo\\ngus')\""};
  for (const std::string& args : cases) {
    const auto run = runGame(args, {}, 60);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << "\n"
                                                                         << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the flags are known";
  EXPECT_FALSE(std::filesystem::exists(relative));
}

// Numbers are decimal whatever their zeros ("0100" once ran 64 frames, read as octal).
TEST(CommandLine, WholeNumbersAreDecimal) {
  const std::string report = e2e::tempFile("decimal.json");
  for (const auto& [frames, expected] :
       {std::pair{"0100", 100}, std::pair{"100", 100}, std::pair{"010", 10}}) {
    const auto run =
        runGame("--headless --level 2 --frames " + std::string(frames) + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << frames << "\n" << run.output;
    EXPECT_EQ(e2e::readJson(report)["levels"][0]["frames"], expected) << frames;
  }
  std::filesystem::remove(report);
}

// Outputs that cannot be written, or a dump time the run never reaches, are one line naming
// the problem and exit code 1, never a quiet success with an empty or cut file.
TEST(CommandLine, AnOutputThatFailsIsOneLineAndExitCodeOne) {
  const std::string dump = e2e::tempFile("late.json");
  struct Case {
    std::string args;
    const char* says;
  } const cases[] = {
      {"--headless --level 2 --frames 300 --trace /dev/full", "the trace file /dev/full"},
      {"--headless --level 2 --frames 300 --report /dev/full", "the report file /dev/full"},
      {"--headless --level 2 --frames 300 --ui-dump /dev/full --at 1",
       "the UI dump file /dev/full"},
      {"--headless --level 2 --frames 300 --audio-out /dev/full", "the audio file /dev/full"},
      {"--headless --level 2 --frames 30 --audio-out /nonexistent-dir/a.wav",
       "the audio file /nonexistent-dir/a.wav"},
      {"--headless --level 2 --frames 30 --trace /nonexistent-dir/t.jsonl",
       "the trace file /nonexistent-dir/t.jsonl"},
      // The race is over long before: no dump is no success.
      {"--headless --level 2 --autopilot --seed 1 --ui-dump " + dump + " --at 5000",
       "before --at 5000"},
  };
  for (const Case& c : cases) {
    const auto run = runGame(c.args, {}, 120);
    EXPECT_EQ(run.exitCode, 1) << c.args << "\n" << run.output;
    const auto lines = e2e::linesStartingWith(run.output, "wakerider: ");
    ASSERT_EQ(lines.size(), 1u) << c.args << "\n" << run.output;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
  std::filesystem::remove(dump);
}

// Without a display the game says so and stops (it once opened an invisible window and ran
// for ever); a broken GL driver is one line, not the driver's own pages. An offscreen window
// asked for by name still works: screenshots and rendered tests use it.
TEST(CommandLine, NoDisplayOrABrokenDriverIsOneLineAndExitCodeOne) {
  const std::string noDisplay = "env -u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY=";
  struct Case {
    std::string environment;
    const char* args;
    int exitCode;
    const char* says;  // in the one line of output; nullptr: no output expected
    bool needsDisplay;
  } const cases[] = {
      {noDisplay, "--level 2", 1, "no display", false},
      {noDisplay, "--level 2 --autopilot --report /dev/null", 1, "no display", false},
      {"env -u SDL_VIDEODRIVER DISPLAY=:97531 WAYLAND_DISPLAY=", "--level 2", 1, "no display",
       false},
      // The offscreen driver is unloaded at exit with a few allocations of its own, which a
      // sanitizer build's leak check cannot even name: not ours, and not this case's point.
      {"DISPLAY= SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", "--level 2 --frames 30", 0,
       nullptr, false},
      {noDisplay, "--headless --level 2 --frames 30", 0, nullptr, false},
      {"LIBGL_DRIVERS_PATH=/nonexistent", "--level 2 --frames 30", 1, "no OpenGL 3.3 context",
       true},
      {"MESA_GL_VERSION_OVERRIDE=2.1", "--level 2 --frames 30", 1, "no OpenGL 3.3 context", true},
  };
  const char* display = std::getenv("DISPLAY");
  for (const Case& c : cases) {
    if (c.needsDisplay && !(display && *display)) continue;
    const auto run = runGame(c.args, "ALSOFT_DRIVERS=null " + c.environment, 60);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.environment << " " << c.args << "\n" << run.output;
    const auto lines = e2e::linesStartingWith(run.output, "wakerider: ");
    if (!c.says) {
      EXPECT_TRUE(lines.empty()) << c.environment << " " << c.args << "\n" << run.output;
      continue;
    }
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1)
        << c.environment << " " << c.args << "\n"
        << run.output;
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << run.output;
  }
  if (!(display && *display)) GTEST_SKIP() << "the broken-driver cases need a display";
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
