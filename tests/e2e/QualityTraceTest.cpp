// The quality level changes the picture, never the race: the same seed gives the same trace,
// byte for byte, at Low and at High.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/RunGame.h"

namespace {

std::string traceAt(const std::string& quality) {
  const std::string path = e2e::tempFile("quality_" + quality + ".jsonl");
  const e2e::Run run = e2e::runGame("--headless --level 2 --autopilot --seed 1 --trace " + path +
                                    " --quality " + quality);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

TEST(QualityTrace, LowAndHighRaceTheSame) {
  const std::string low = traceAt("Low");
  const std::string high = traceAt("High");
  ASSERT_FALSE(low.empty());
  EXPECT_TRUE(low == high) << "the traces differ: " << low.size() << " and " << high.size()
                           << " bytes";
}

}  // namespace
