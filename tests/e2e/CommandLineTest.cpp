#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/RunGame.h"

using e2e::runGame;

TEST(CommandLine, BadFlagsAndValuesPrintOneLineAndExitWithTwo) {
  for (const char* args : {"--bogus", "--level x", "--level -1", "--frames 0", "--seed",
                           "--level 99 --headless", "--mute --audio-out a.wav --headless"}) {
    const auto run = runGame(args);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << "\n"
                                                                         << run.output;
  }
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
