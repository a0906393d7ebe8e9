/*
 * Checks which replays a library folder holds after a series of keep calls: the latest ones up to
 * a limit, plus a best per course for races and another for time trials. Each sample replay
 * carries its own seed within a test, and reading that seed back from a file tells which one was
 * kept.
 */
#include "content/replay/ReplayLibrary.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "content/replay/ReplayFile.h"

namespace content {
namespace {

namespace fs = std::filesystem;

class ReplayLibraryTest : public ::testing::Test {
 protected:
  // The folder is removed but not created, so the first keep in a test has to cope with a missing
  // one, and so do latest and bestFor.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("wr_replay_library_" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A time of nullopt stands for a race that was not finished.
  static Replay race(const std::string& course, std::optional<double> time, uint32_t seed,
                     bool timeTrial = false) {
    Replay r;
    r.timeTrial = timeTrial;
    r.game = "1";
    r.levelFile = "level1.json";
    r.levelDigest = "0123456789abcdef";
    r.course = course;
    r.seed = seed;
    r.raceTime = time;
    r.frames.assign(10, {1.0f / 60.0f, 0.0f, false, false});
    return r;
  }
  // An unreadable file fails the test without stopping it; the seed returned then means nothing.
  static uint32_t seedOf(const fs::path& p) {
    Replay r;
    std::string error;
    EXPECT_TRUE(readReplay(p, r, error)) << error;
    return r.seed;
  }

  fs::path dir_;
};

TEST_F(ReplayLibraryTest, KeepsTheLatestTwentyNewestFirst) {
  const ReplayLibrary library(dir_);
  EXPECT_TRUE(library.latest().empty());
  std::string error;
  // Seeds 1 to 23 are kept in quick succession, so the order must hold for files written almost
  // together. The limit of 20 drops 1 to 3 and leaves 23 down to 4.
  for (uint32_t seed = 1; seed <= 23; ++seed)
    ASSERT_TRUE(library.keep(race("Lagoon, 2 laps", std::nullopt, seed), error)) << error;
  const auto latest = library.latest();
  ASSERT_EQ(latest.size(), ReplayLibrary::kKeptLatest);
  EXPECT_EQ(seedOf(latest.front()), 23u);
  EXPECT_EQ(seedOf(latest.back()), 4u);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, ReplayLibrary::kKeptLatest) << "the oldest are gone, and no best unfinished";
}

// A time trial's best is kept apart from the race's best on the same course: a trial alone
// is no race against rivals, and neither may push the other out.
TEST_F(ReplayLibraryTest, TheBestIsTheFastestFinishPerCourseAsRacedAndTrialsApart) {
  const ReplayLibrary library(dir_);
  std::string error;
  EXPECT_FALSE(library.bestFor("Lagoon, 2 laps"));
  const bool trial = true;
  // For races over 2 laps the best goes from seed 1 (90) to seed 4 (85); 2 is slower, 3 has no
  // time and 6 only ties. Among trials 7 (80) stays ahead of 8 (88).
  const struct {
    const char* course;
    std::optional<double> time;
    uint32_t seed;
    bool timeTrial = false;
  } races[] = {
      {"Lagoon, 2 laps", 90.0, 1},         {"Lagoon, 2 laps", 95.0, 2},
      {"Lagoon, 2 laps", std::nullopt, 3}, {"Lagoon, 2 laps", 85.0, 4},
      {"Lagoon, 3 laps", 130.0, 5},        {"Lagoon, 2 laps", 85.0, 6},
      {"Lagoon, 2 laps", 80.0, 7, trial},  {"Lagoon, 2 laps", 88.0, 8, trial},
  };
  for (const auto& r : races)
    ASSERT_TRUE(library.keep(race(r.course, r.time, r.seed, r.timeTrial), error));
  ASSERT_TRUE(library.bestFor("Lagoon, 2 laps"));
  EXPECT_EQ(seedOf(*library.bestFor("Lagoon, 2 laps")), 4u)
      << "a tie keeps the first; the faster trial is not the race's best";
  ASSERT_TRUE(library.bestFor("Lagoon, 3 laps"));
  EXPECT_EQ(seedOf(*library.bestFor("Lagoon, 3 laps")), 5u);
  ASSERT_TRUE(library.bestFor("Lagoon, 2 laps", trial));
  EXPECT_EQ(seedOf(*library.bestFor("Lagoon, 2 laps", trial)), 7u);
  EXPECT_FALSE(library.bestFor("Lagoon, 3 laps", trial));
  // The trial's file is named from the course with "Time trial, " in front, which keeps it from
  // overwriting the race's best.
  EXPECT_EQ(library.bestFor("Lagoon, 2 laps", trial)->filename(),
            ReplayLibrary::bestFileName("Time trial, Lagoon, 2 laps"));
}

TEST_F(ReplayLibraryTest, NoFolderKeepsNothingAndFindsNothing) {
  // Braces are needed: with parentheses this would declare a function. An empty path turns keeping
  // off, and keep still reports success.
  const ReplayLibrary library{fs::path()};
  std::string error;
  EXPECT_TRUE(library.keep(race("Lagoon, 2 laps", 80.0, 1), error));
  EXPECT_TRUE(library.latest().empty());
  EXPECT_FALSE(library.bestFor("Lagoon, 2 laps"));
}

}  // namespace
}  // namespace content
