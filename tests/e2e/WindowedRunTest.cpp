// Whole windowed runs of the game binary (they need a display: scripts/test starts Xvfb). A
// window plays in real time, so these take as long as the race does.
#include <gtest/gtest.h>

#include <cctype>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/replay/ReplayFile.h"
#include "tests/e2e/RunGame.h"

namespace {

using nlohmann::json;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Starts the game with `args` (its output into `output`), the player's own settings kept out.
pid_t startGame(const std::vector<std::string>& args, const std::string& output,
                const std::string& configHome) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  dup2(fd, 2);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  setenv("XDG_DATA_HOME", (configHome + "/data").c_str(), 1);
  // The GL driver is unloaded at exit with a few allocations of its own, which a sanitizer
  // build's leak check cannot even name: not ours (headless runs check the game's own).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::vector<char*> argv{const_cast<char*>(WAKERIDER_BIN)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(WAKERIDER_BIN, argv.data());
  _exit(127);
}

// A windowed race with --levels 1 and the autopilot ends by itself, 2 s after its result, and
// prints the standings as a headless run does (it once played on through every course). The
// trace can be followed while the game runs: every look at the file finds whole lines only,
// each look extends the one before, and the result is in the file well before the run ends
// (it was once written only at exit, and cut mid-line when a buffer filled).
TEST(WindowedRun, LevelsOneStopsAfterTheRaceAndTheTraceCanBeFollowedMeanwhile) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string trace = e2e::tempFile("windowed.jsonl");
  const std::string report = e2e::tempFile("windowed.json");
  const std::string output = e2e::tempFile("windowed.out");
  const std::string config = e2e::tempFile("windowed_config");
  std::filesystem::remove(trace);
  std::filesystem::remove(report);
  // Small and plain: the picture is not what is checked, and software rendering is slow.
  const pid_t pid = startGame(
      {"--level", "2", "--autopilot", "--levels", "1", "--seed", "3", "--mute", "--quality", "Low",
       "--width", "320", "--height", "180", "--trace", trace, "--report", report},
      output, config);
  ASSERT_GT(pid, 0);

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  std::string seen;  // the trace as last looked at
  int looks = 0, cutLooks = 0;
  std::optional<Clock::time_point> resultSeenAt;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
    if (Clock::now() - started > std::chrono::minutes(5)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the windowed run with --levels 1 was still going after 5 minutes\n"
             << readAll(output);
    }
    const std::string now = readAll(trace);
    if (!now.empty()) {
      ++looks;
      if (now.back() != '\n') ++cutLooks;
      EXPECT_EQ(now.compare(0, seen.size(), seen), 0) << "a later look extends an earlier one";
      if (!resultSeenAt && now.find("\"event\":\"ONLevelEnd\"") != std::string::npos)
        resultSeenAt = Clock::now();
      seen = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(done, pid);
  const auto endedAt = Clock::now();
  const std::string printed = readAll(output);
  ASSERT_TRUE(WIFEXITED(status)) << printed;
  EXPECT_EQ(WEXITSTATUS(status), 0) << printed;

  EXPECT_GT(looks, 100) << "the trace had lines in it through the race";
  EXPECT_EQ(cutLooks, 0) << "the file never ended in half a line";
  // The game goes on for 2 s after its result: the line is there long before the exit's flush.
  ASSERT_TRUE(resultSeenAt) << "the trace holds the result";
  EXPECT_GT(std::chrono::duration<double>(endedAt - *resultSeenAt).count(), 1.0)
      << "the result reached the file while the game still ran";
  for (const json& line : e2e::readTrace(trace)) EXPECT_TRUE(line.contains("event"));
  const std::string final = readAll(trace);
  EXPECT_EQ(final.compare(0, seen.size(), seen), 0) << "the file at exit extends the last look";

  // Headless's summary: the standings, five rows, and the result with the player's place.
  const json doc = e2e::readJson(report);
  ASSERT_EQ(doc["levels"].size(), 1u) << "one level, not the next course too\n" << printed;
  const json& level = doc["levels"][0];
  ASSERT_TRUE(level["result"].is_string()) << printed;
  EXPECT_EQ(e2e::linesStartingWith(printed, "Standings").size(), 1u) << printed;
  std::vector<std::string> rows;
  for (const std::string& row : e2e::linesStartingWith(printed, "  "))
    if (row.size() > 3 && std::isdigit(static_cast<unsigned char>(row[2]))) rows.push_back(row);
  ASSERT_EQ(rows.size(), 5u) << printed;
  const auto results = e2e::linesStartingWith(printed, "Result: ");
  ASSERT_EQ(results.size(), 1u) << printed;
  const bool won = level["result"] == "success";
  int place = 0;
  for (const json& s : level["standings"])
    if (s["player"].get<bool>()) place = s["position"].get<int>();
  const char* ordinals[] = {"", "1st", "2nd", "3rd", "4th", "5th"};
  ASSERT_GE(place, 1);
  ASSERT_LE(place, 5);
  EXPECT_EQ(results[0],
            std::string("Result: ") + (won ? "won" : "lost") + " (" + ordinals[place] + " of 5)");
  for (const json& s : level["standings"]) {
    const int position = s["position"].get<int>();
    ASSERT_GE(position, 1);
    ASSERT_LE(position, 5);
    EXPECT_NE(rows[position - 1].find(s["name"].get<std::string>()), std::string::npos)
        << rows[position - 1];
  }
  // The run stopped at the end screen's entry, as a headless one does.
  double endAt = -1.0, lastAt = -1.0;
  for (const json& line : e2e::readTrace(trace)) {
    if (line["event"] == "ONLevelEnd") endAt = line["t"].get<double>();
    lastAt = line["t"].get<double>();
  }
  EXPECT_GE(endAt, 0.0);
  EXPECT_LT(lastAt, endAt + 2.5) << "nothing of a next course in the trace";
  for (const auto& path : {trace, report, output}) std::filesystem::remove(path);
  std::filesystem::remove_all(config);
}

// Two scripted windowed runs on one display: the second window takes the focus from the first,
// which plays on to its screenshot rather than wait on the pause panel for a person (it once
// waited for ever). A person's run still pauses on focus loss (PauseMenu's readDevices).
TEST(WindowedRun, AScriptedRunPlaysOnWhenAnotherWindowTakesTheFocus) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string config = e2e::tempFile("focus_config");
  std::vector<std::string> shots, outputs;
  std::vector<pid_t> pids;
  for (const char* name : {"first", "second"}) {
    shots.push_back(e2e::tempFile(std::string("focus_") + name + ".png"));
    outputs.push_back(e2e::tempFile(std::string("focus_") + name + ".out"));
    std::filesystem::remove(shots.back());
    pids.push_back(startGame({"--level", "2", "--mute", "--quality", "Low", "--width", "320",
                              "--height", "180", "--screenshot", shots.back(), "--at", "6"},
                             outputs.back(), config));
    ASSERT_GT(pids.back(), 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the first is racing by now
  }
  const auto started = std::chrono::steady_clock::now();
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pids[i], &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(90))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done == 0) {
      kill(pids[i], SIGKILL);
      waitpid(pids[i], &status, 0);
      ADD_FAILURE() << "run " << i << " was still going after 90 s\n" << readAll(outputs[i]);
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(outputs[i]);
    EXPECT_TRUE(std::filesystem::exists(shots[i])) << "run " << i;
  }
  for (const auto& path : shots) std::filesystem::remove(path);
  for (const auto& path : outputs) std::filesystem::remove(path);
  std::filesystem::remove_all(config);
}

// Waits for a windowed run; false (the run killed) past the limit.
bool finished(pid_t pid, int& status, int seconds) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() - started > std::chrono::seconds(seconds)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::vector<std::string> traceLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A window steps by the real time between frames; its replay carries those steps, so the race
// replayed headless is the same, line for line.
TEST(WindowedRun, ARaceRecordedInAWindowReplaysHeadlessToItsTrace) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string trace = e2e::tempFile("recorded.jsonl");
  const std::string replay = e2e::tempFile("recorded.wrreplay");
  const std::string output = e2e::tempFile("recorded.out");
  const std::string config = e2e::tempFile("recorded_config");
  // The pilot's kicks put the craft's place into the trace, within 20 s.
  const pid_t pid = startGame({"--level", "2", "--frames", "1200", "--seed", "8", "--autopilot",
                               "--mute", "--quality", "Low", "--width", "320", "--height", "180",
                               "--trace", trace, "--record", replay},
                              output, config);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_TRUE(finished(pid, status, 120)) << readAll(output);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(output);

  content::Replay recorded;
  std::string error;
  ASSERT_TRUE(content::readReplay(replay, recorded, error)) << error;
  ASSERT_EQ(recorded.frames.size(), 1200u);
  size_t stepsOtherThanASixtieth = 0;
  for (const content::ReplayFrame& f : recorded.frames)
    stepsOtherThanASixtieth += f.frameSeconds != 1.0f / 60.0f;
  EXPECT_GT(stepsOtherThanASixtieth, 100u) << "the window stepped by its clock";

  const std::string replayed = e2e::tempFile("replayed.jsonl");
  const e2e::Run run = e2e::runGame("--headless --replay " + replay + " --trace " + replayed,
                                    "XDG_CONFIG_HOME=" + config + " XDG_DATA_HOME=" + config);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto expected = traceLines(trace);
  ASSERT_GT(expected.size(), 8u);
  EXPECT_EQ(traceLines(replayed), expected);
}

// A person's race in a window is kept in the player's replays (a scripted or piloted one is not).
TEST(WindowedRun, APersonsRaceIsKeptInTheReplaysFolder) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string output = e2e::tempFile("kept.out");
  const std::string config = e2e::tempFile("kept_config");
  std::filesystem::remove_all(config);
  const pid_t pid = startGame({"--level", "2", "--frames", "120", "--mute", "--quality", "Low",
                               "--width", "320", "--height", "180"},
                              output, config);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_TRUE(finished(pid, status, 60)) << readAll(output);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(output);
  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::directory_iterator(config + "/data/wakerider/replays"))
    kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().rfind("race-", 0), 0u) << kept[0];
  content::Replay race;
  std::string error;
  ASSERT_TRUE(content::readReplay(kept[0], race, error)) << error;
  EXPECT_EQ(race.frames.size(), 120u);
  EXPECT_EQ(race.pilot, "");
  std::filesystem::remove_all(config);
}

// In a window the ghost rides along (it moves in the drawn frames only); the race's trace is the
// one without it.
TEST(WindowedRun, AGhostInAWindowLeavesTheRaceAsItWas) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string ghost = e2e::tempFile("ghost.wrreplay");
  const std::string config = e2e::tempFile("ghost_config");
  const std::string env = "XDG_CONFIG_HOME=" + config + " XDG_DATA_HOME=" + config;
  ASSERT_EQ(e2e::runGame("--headless --level 2 --seed 5 --autopilot --record " + ghost, env)
                .exitCode,
            0);
  std::vector<std::string> traces;
  for (const std::string& with : {std::string(), " --ghost " + ghost}) {
    const std::string trace = e2e::tempFile("ghost_window.jsonl");
    const std::string shot = e2e::tempFile("ghost_window.png");
    const e2e::Run run = e2e::runGame(
        "--level 2 --seed 9 --autopilot=poor --mute --quality Low --width 320 --height 180 "
        "--screenshot " + shot + " --at 20 --trace " + trace + with,
        "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " + env, 300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    traces.push_back(readAll(trace));
  }
  EXPECT_GT(traces[0].size(), 500u);
  EXPECT_EQ(traces[1], traces[0]);
}

// The viewer in a window: a replay seeked into and shown, its controls over the race's HUD.
TEST(WindowedRun, TheReplayViewerShowsARaceSeekedInto) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) GTEST_SKIP() << "a windowed run needs a display";
  const std::string replay = e2e::tempFile("viewed.wrreplay");
  const std::string shot = e2e::tempFile("viewed.png");
  const std::string config = e2e::tempFile("viewed_config");
  const std::string env = "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=" +
                          config + " XDG_DATA_HOME=" + config;
  ASSERT_EQ(e2e::runGame("--headless --level 2 --seed 5 --autopilot --frames 3000 --record " +
                             replay,
                         env)
                .exitCode,
            0);
  std::filesystem::remove(shot);
  const e2e::Run run = e2e::runGame("--replay " + replay + " --seek 30 --screenshot " + shot +
                                        " --at 31 --mute --quality Low --width 320 --height 180",
                                    env, 120);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  const e2e::Run recordInWindow =
      e2e::runGame("--replay " + replay + " --record " + e2e::tempFile("again.wrreplay"), env);
  EXPECT_EQ(recordInWindow.exitCode, 2) << recordInWindow.output;
}

}  // namespace
