// Same seed, same race: the trace of a headless race on every level is pinned by a digest.
// A change that alters races on purpose updates the table (the failure prints the new value)
// and says so in its commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "tests/e2e/RunGame.h"

namespace {

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct DigestCase {
  int level;
  int seed;
  const char* pilot;
  uint64_t digest;
};

const DigestCase kCases[] = {
    {2, 1, "good", 0x7ba363df0985af60}, {2, 2, "poor", 0x61a4603b7e46bf53},
    {3, 1, "good", 0x43dd06f68eea5614}, {3, 2, "poor", 0xe92fac0a94503c70},
    {4, 1, "good", 0x49c5c84a0204cc89}, {4, 2, "poor", 0xec2f30a706a078bd},
};

}  // namespace

TEST(TraceDigest, EveryLevelRacesAsRecorded) {
  for (const DigestCase& c : kCases) {
    const std::string name = "digest_" + std::to_string(c.level) + "_" + c.pilot;
    const std::string trace = e2e::tempFile(name + ".jsonl");
    const e2e::Run run =
        e2e::runGame("--headless --mute --level " + std::to_string(c.level) + " --seed " +
                     std::to_string(c.seed) + " --autopilot=" + c.pilot + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(trace, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(trace);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(fnv1a(bytes), c.digest)
        << "--level " << c.level << " --seed " << c.seed << " --autopilot=" << c.pilot
        << ": the race changed; if on purpose, the new digest is 0x" << std::hex << fnv1a(bytes);
  }
}
