// Replays through the game binary: a race recorded with --record and played with --replay
// gives the same trace line for line; bad replay files are one line and exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/replay/ReplayFile.h"
#include "content/replay/ReplayLibrary.h"
#include "tests/e2e/RunGame.h"

namespace {

std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs kept apart from the player's own files.
const std::string kEnv = "XDG_CONFIG_HOME=/nonexistent XDG_DATA_HOME=/nonexistent";

struct Recorded {
  std::string replay, trace;
};

Recorded record(const std::string& name, const std::string& args) {
  Recorded r{e2e::tempFile(name + ".wrreplay"), e2e::tempFile(name + ".jsonl")};
  const e2e::Run run =
      e2e::runGame("--headless " + args + " --record " + r.replay + " --trace " + r.trace, kEnv);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return r;
}

std::vector<std::string> replayTrace(const std::string& replay, const std::string& more = {}) {
  const std::string trace = e2e::tempFile("replayed.jsonl");
  const e2e::Run run =
      e2e::runGame("--headless --replay " + replay + " --trace " + trace + more, kEnv);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return lines(trace);
}

// Each way the player's craft is steered, and a race that came late in its run (after the
// start-up scene), replays to its trace line for line, from a file of at most 64 KiB.
TEST(Replay, RecordedRacesReplayToTheirTraceLineForLine) {
  const struct {
    const char* name;
    const char* args;
    int lateScene = -1;  // the race came late in its run, on this scene
    bool timeTrial = false;
  } races[] = {
      {"random", "--level 2 --seed 11 --autopilot=random"},
      {"poor", "--level 4 --seed 12 --autopilot=poor --difficulty Hard"},
      // Held keys steer, the way-back key is held, and the race is paused a while.
      {"keys",
       "--level 3 --seed 13 --frames 5000 --hold-key D:6:1.5 --hold-key A:9:3 "
       "--hold-key Left:14:0.5 --hold-key R:20:1.5 --pause-at 25:2"},
      {"late", "--level 0 --seed 14 --autopilot=good", 2},
      // From the title menu into a time trial of the second course, steered by held keys: it
      // replays alone, as it was raced.
      {"trial",
       "--menu --seed 15 --hold-key Down:2.5:0.1 --hold-key Enter:3:0.1 "
       "--hold-key Down:3.5:0.1 --hold-key Enter:4:0.1 --hold-key D:9:1 "
       "--hold-key A:14:0.6",
       3, true},
  };
  for (const auto& race : races) {
    SCOPED_TRACE(race.name);
    const Recorded r = record(race.name, race.args);
    EXPECT_LE(std::filesystem::file_size(r.replay), 64u << 10);
    std::vector<std::string> expected = lines(r.trace);
    ASSERT_GT(expected.size(), 10u);
    content::Replay kept;
    std::string error;
    ASSERT_TRUE(content::readReplay(r.replay, kept, error)) << error;
    EXPECT_EQ(kept.timeTrial, race.timeTrial);
    if (race.lateScene >= 0) {
      // The replay is of the race: the run's lines from the race level's load on.
      const std::string scene = "\"scene\":" + std::to_string(race.lateScene);
      auto at = std::find_if(expected.begin(), expected.end(), [&](const std::string& l) {
        return l.find("\"SceneLoaded\"") != std::string::npos && l.find(scene) != std::string::npos;
      });
      ASSERT_NE(at, expected.end());
      ASSERT_NE(at, expected.begin()) << "the race came after the start-up scene";
      expected.erase(expected.begin(), at);
    }
    const std::vector<std::string> replayed = replayTrace(r.replay);
    ASSERT_EQ(replayed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(replayed[i], expected[i]) << "line " << i;
  }
}

// A replay recorded again is the same replay, byte for byte: nothing the replay drives is
// read back differently from how it was kept.
TEST(Replay, RecordingAReplayGivesTheSameFile) {
  const Recorded r = record("again", "--level 2 --seed 21 --autopilot=random --frames 3000");
  const std::string again = e2e::tempFile("again2.wrreplay");
  const e2e::Run run = e2e::runGame("--headless --replay " + r.replay + " --record " + again, kEnv);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(readAll(again), readAll(r.replay));
}

TEST(Replay, BadReplaysAreOneLineNamingTheFileAndExitCodeOne) {
  const Recorded r = record("source", "--level 2 --seed 31 --autopilot --frames 300");
  content::Replay good;
  std::string error;
  ASSERT_TRUE(content::readReplay(r.replay, good, error)) << error;
  auto written = [](const std::string& name, const std::string& bytes) {
    const std::string path = e2e::tempFile(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  auto edited = [&](const std::string& name, auto edit) {
    content::Replay copy = good;
    edit(copy);
    return written(name, content::encodeReplay(copy));
  };
  const std::string bytes = readAll(r.replay);
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {e2e::tempFile("nowhere.wrreplay"), "no such file"},
      {written("empty.wrreplay", ""), "not a replay file"},
      {r.trace, "not a replay file"},
      {written("cut.wrreplay", bytes.substr(0, bytes.size() / 2)), "cut short or damaged"},
      {std::filesystem::temp_directory_path().string(), "folder"},
      {edited("version.wrreplay", [](content::Replay& c) { c.game = "0.0.1"; }),
       "recorded by wakerider 0.0.1"},
      {edited("course.wrreplay", [](content::Replay& c) { c.levelDigest = "0000000000000000"; }),
       "another version of level1.json"},
      {edited("level.wrreplay",
              [](content::Replay& c) {
                c.level = 40;
                c.levelFile = "level39.json";
              }),
       "level39.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const e2e::Run run = e2e::runGame("--headless --replay " + c.path, kEnv);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "wakerider: " + run.output.substr(11));
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find(c.path), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

TEST(Replay, FlagsThatWouldChangeTheRaceAreRefused) {
  const char* refused[] = {"--autopilot",       "--seed 3",         "--level 2",
                           "--difficulty Easy", "--hold-key D:1:1", "--pause-at 3:1"};
  for (const char* flag : refused) {
    const e2e::Run run = e2e::runGame(std::string("--headless --replay x.wrreplay ") + flag, kEnv);
    EXPECT_EQ(run.exitCode, 2) << flag;
    EXPECT_NE(run.output.find("--replay plays the race as it was recorded"), std::string::npos)
        << run.output;
  }
  const e2e::Run seek = e2e::runGame("--headless --seek 3", kEnv);
  EXPECT_EQ(seek.exitCode, 2);
  EXPECT_NE(seek.output.find("--seek needs --replay"), std::string::npos) << seek.output;
  const e2e::Run none = e2e::runGame(
      "--headless --level 1 --frames 10 --record " + e2e::tempFile("none.wrreplay"), kEnv);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.output.find("no race was played to record"), std::string::npos) << none.output;
  const e2e::Run unwritable = e2e::runGame(
      "--headless --level 2 --frames 10 --record /nonexistent/folder/race.wrreplay", kEnv);
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(unwritable.output,
            "wakerider: cannot write the replay file /nonexistent/folder/race.wrreplay\n");
}

// The ghost never touches the race: with a ghost of this course, of another and of a race
// that came late in its run, the race's trace is the one without.
TEST(Replay, AGhostLeavesTheRaceAsItWas) {
  const Recorded here = record("ghost_here", "--level 2 --seed 41 --autopilot");
  const Recorded there = record("ghost_there", "--level 3 --seed 42 --autopilot --frames 600");
  const Recorded late = record("ghost_late", "--level 0 --seed 43 --autopilot=poor --frames 900");
  const std::string race = "--headless --level 2 --seed 44 --autopilot=random --trace ";
  const std::string plain = e2e::tempFile("ghost_plain.jsonl");
  ASSERT_EQ(e2e::runGame(race + plain, kEnv).exitCode, 0);
  for (const Recorded* ghost : {&here, &there, &late}) {
    SCOPED_TRACE(ghost->replay);
    const std::string with = e2e::tempFile("ghost_with.jsonl");
    const e2e::Run run = e2e::runGame(race + with + " --ghost " + ghost->replay, kEnv);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(lines(with), lines(plain));
  }
  const e2e::Run bad = e2e::runGame(race + plain + " --ghost " + here.trace, kEnv);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find(here.trace + " is not a replay"), std::string::npos) << bad.output;
}

// In a time trial the ghost of the best trial kept (played out at start-up) rides along and
// leaves the trial as it was: the same trace with it and without.
TEST(Replay, ATimeTrialsGhostLeavesTheTrialAsItWas) {
  const std::string toTrial =
      "--menu --seed 51 --hold-key Down:2.5:0.1 --hold-key Enter:3:0.1 --hold-key Enter:4:0.1 ";
  const Recorded best = record("trial_best", toTrial + "--hold-key D:8:1");
  content::Replay kept;
  std::string error;
  ASSERT_TRUE(content::readReplay(best.replay, kept, error)) << error;
  ASSERT_TRUE(kept.timeTrial && kept.raceTime);
  const std::filesystem::path data = e2e::tempFile("trial_data");
  std::filesystem::remove_all(data);
  const content::ReplayLibrary library(data / "wakerider" / "replays");
  ASSERT_TRUE(library.keep(kept, error)) << error;
  ASSERT_TRUE(library.bestFor(kept.course, true));

  const std::string race = "--headless " + toTrial + "--hold-key A:7:0.5 --trace ";
  const std::string plain = e2e::tempFile("trial_plain.jsonl");
  const std::string with = e2e::tempFile("trial_ghost.jsonl");
  ASSERT_EQ(e2e::runGame(race + plain, kEnv).exitCode, 0);
  const e2e::Run run = e2e::runGame(
      race + with, "XDG_CONFIG_HOME=/nonexistent XDG_DATA_HOME=" + data.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  EXPECT_GT(lines(plain).size(), 10u);
  EXPECT_EQ(lines(with), lines(plain));
  std::filesystem::remove_all(data);
}

}  // namespace
