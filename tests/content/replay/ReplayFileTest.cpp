/*
 * Checks that a replay survives the trip to bytes or to a file and back, and that damaged input is
 * refused with a message naming the file. Two builders make the sample races, one with irregular
 * frames and one with long runs of equal frames, and whole Replay values are compared after
 * decoding. The failure test edits encoded bytes by hand, so it depends on the exact layout:
 * magic, version byte, header length, JSON header, frames, checksum.
 */
#include "content/replay/ReplayFile.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Time.h"

namespace content {
namespace {

// A race as a window records it: frame times of whole microseconds jittering round 60 fps,
// a first headless-style frame, steering that wanders, a pause and a held way-back key.
Replay windowRace(size_t frames) {
  Replay r;
  r.game = "1.2.3";
  r.level = 3;
  r.levelFile = "level2.json";
  r.levelDigest = "0123456789abcdef";
  r.course = "Harbour, 2 laps";
  // Above 2147483647, so a seed passed through a signed 32-bit number would not come back equal.
  r.seed = 4000000000u;
  r.difficulty = "Hard";
  r.startTime = 12.5;
  r.startFrame = 751;
  r.fixedTime = 12.48;
  r.randomState = "1 2 3";
  r.raceTime = 83.25;
  r.frames.push_back({1.0f / 60.0f, 0.0f, false, false});
  for (size_t i = 1; i < frames; ++i) {
    ReplayFrame f;
    // Gives 16217 to 17116 microseconds; frame 1 has 7919 % 900 = 719, so 16667 + 719 - 450 =
    // 16936.
    f.frameSeconds =
        engine::frameSecondsOfMicroseconds(16667 + static_cast<int64_t>(i * 7919 % 900) - 450);
    // Whole steps of 1/1024 are exact in a float, which lets the tests compare with == after
    // decoding. Frame 1: sin(0.01) * 1024 is about 10.24, rounded to 10, stored as 10/1024.
    f.steering = std::round(std::sin(static_cast<double>(i) * 0.01) * 1024.0) / 1024.0f;
    // Frames 301 to 419 are paused and 1001 to 1059 hold the way-back key, so a race of 400 or 500
    // frames has a pause but no way-back.
    f.paused = i > 300 && i < 420;
    f.wayBack = i > 1000 && i < 1060;
    r.frames.push_back(f);
  }
  return r;
}

// Takes the header from a one-frame window race, then empties the random state and the race time,
// so that the absent forms of both are encoded too.
Replay headlessRace(size_t frames) {
  Replay r = windowRace(1);
  r.randomState.clear();
  r.raceTime.reset();
  r.pilot = "random";
  r.frames.assign(frames, {1.0f / 60.0f, 0.0f, false, false});
  // Integer division holds each value for 50 frames: -0.5, -0.25, 0, 0.25, 0.5, then round again.
  // 7200 frames make 144 such stretches.
  for (size_t i = 0; i < frames; ++i) r.frames[i].steering = (i / 50 % 5) * 0.25f - 0.5f;
  return r;
}

TEST(ReplayFile, EncodedRacesDecodeToTheSameFramesAndStaySmall) {
  // About two laps' worth of frames (two minutes at 60 fps); a replay of that is at most 64 KiB.
  for (const Replay& race : {windowRace(7200), headlessRace(7200)}) {
    const std::string bytes = encodeReplay(race);
    EXPECT_LE(bytes.size(), 64u << 10);
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes, "race.wrreplay", back, error)) << error;
    EXPECT_EQ(back, race);
  }
  // 2048 bytes for 7200 frames is well under one byte a frame, so even a single marker byte per
  // unchanged frame would fail here.
  EXPECT_LT(encodeReplay(headlessRace(7200)).size(), 2048u) << "unchanged frames cost nothing";
}

// A time trial says so in its header; a race's header has no such key, so that the replays
// of races kept before trials were recorded are the bytes a race gives today.
TEST(ReplayFile, ATimeTrialIsMarkedAndARaceKeepsItsBytes) {
  Replay trial = windowRace(500);
  trial.timeTrial = true;
  const std::string trialBytes = encodeReplay(trial);
  Replay back;
  std::string error;
  ASSERT_TRUE(decodeReplay(trialBytes, "trial.wrreplay", back, error)) << error;
  EXPECT_TRUE(back.timeTrial);
  EXPECT_EQ(back, trial);
  EXPECT_NE(trialBytes.find("\"timeTrial\":true"), std::string::npos);

  const std::string raceBytes = encodeReplay(windowRace(500));
  EXPECT_EQ(raceBytes.find("timeTrial"), std::string::npos);
  back.timeTrial = true;
  ASSERT_TRUE(decodeReplay(raceBytes, "race.wrreplay", back, error)) << error;
  EXPECT_FALSE(back.timeTrial) << "read again into a trial's replay, it is a race";
}

TEST(ReplayFile, DurationAndFrameAtCountOnlyRunningGameTime) {
  // The first frame takes no game time, whatever its length, and the paused one adds none. The
  // frames therefore end at 0, 0.25, 0.25 and 0.75. frameAt gives the first frame whose end is at
  // or after the time asked for, so 0.5 skips the paused frame and gives 3, and a time past the
  // end gives the frame count, 4.
  Replay r = headlessRace(1);
  r.frames = {{0.5f, 0, false, false},
              {0.25f, 0, false, false},
              {0.25f, 0, true, false},
              {0.5f, 0, false, false}};
  EXPECT_DOUBLE_EQ(r.duration(), 0.75);
  EXPECT_EQ(r.frameAt(0.0), 0u);
  EXPECT_EQ(r.frameAt(0.2), 1u);
  EXPECT_EQ(r.frameAt(0.25), 1u);
  EXPECT_EQ(r.frameAt(0.5), 3u);
  EXPECT_EQ(r.frameAt(5.0), 4u);
}

// Every way a file can be wrong is one line naming the file, and never a crash.
TEST(ReplayFile, BrokenTruncatedAndForeignBytesAreOneLineNamingTheFile) {
  const std::string good = encodeReplay(windowRace(400));
  auto withHeader = [](std::string header) {
    Replay r = headlessRace(3);
    std::string bytes = encodeReplay(r);
    // Swap the header text (its length a two-byte varint after the magic and the version),
    // then fix the checksum so that only the header is wrong.
    const size_t length = (static_cast<unsigned char>(bytes[9]) & 0x7f) |
                          (static_cast<size_t>(static_cast<unsigned char>(bytes[10])) << 7);
    // The old checksum goes first, because the new one is computed over all the bytes that remain
    // and then appended.
    bytes.erase(bytes.size() - 4);
    bytes.replace(9, 2 + length, "");
    std::string len;
    // Unlike the fixed two bytes read above, this writes as many as needed: the 8 characters of
    // the broken JSON case take one byte. The high bit marks that another byte follows.
    for (size_t v = header.size();; v >>= 7) {
      len.push_back(static_cast<char>((v & 0x7f) | (v >= 0x80 ? 0x80 : 0)));
      if (v < 0x80) break;
    }
    bytes.insert(9, len + header);
    // 32-bit FNV-1a, wrapping on overflow. The unsigned loop variable matters: a negative char
    // would be sign-extended and upset the upper bits. The result is stored lowest byte first.
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((h >> (8 * i)) & 0xff));
    return bytes;
  };
  const std::string header =
      R"({"game":"1","level":2,"levelFile":"level1.json","levelDigest":"0123456789abcdef",)"
      R"("course":"c","seed":1,"difficulty":"Normal","pilot":"","startTime":0,"startFrame":0,)"
      R"("fixedTime":0,"random":"","raceTime":null})";
  // Changes the first match only. The text must occur in the header, since replace throws when
  // find returns npos.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string h = header;
    h.replace(h.find(from), from.size(), to);
    return withHeader(h);
  };
  std::string flipped = good;
  // The stored checksum is left alone. One altered byte always changes an FNV-1a sum, so this
  // cannot pass by chance.
  flipped[good.size() / 2] ^= 0x10;
  // Each row pairs broken bytes with a fragment the message must contain; for a bad header field
  // that is its quoted key. The seed 4294967296 is 2^32, one more than 32 bits hold.
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"a level file", R"({"name": "Lagoon"})", "not a replay file"},
      {"magic alone", "WRREPLAY", "cut short"},
      {"truncated", good.substr(0, good.size() - 100), "checksum"},
      {"last byte gone", good.substr(0, good.size() - 1), "checksum"},
      {"a bit flipped", flipped, "checksum"},
      {"a later format",
       [&] {
         std::string b = withHeader(header);
         // Byte 8 follows the eight magic bytes. Changing it after the checksum was computed makes
         // that wrong as well, so expecting "format 2" requires the version to be checked before
         // the checksum.
         b[8] = 2;
         return b;
       }(),
       "format 2"},
      {"header not JSON", withHeader("{\"game\":"), "not a JSON object"},
      {"level below the races", replaced("\"level\":2", "\"level\":1"), "\"level\""},
      {"seed too large", replaced("\"seed\":1", "\"seed\":4294967296"), "\"seed\""},
      {"difficulty in lower case", replaced("Normal", "normal"), "\"difficulty\""},
      {"unknown pilot", replaced("\"pilot\":\"\"", "\"pilot\":\"ace\""), "\"pilot\""},
      {"short digest", replaced("0123456789abcdef", "0123"), "\"levelDigest\""},
      {"negative start", replaced("\"startTime\":0", "\"startTime\":-1"), "\"startTime\""},
      {"race time a word", replaced("null", "\"fast\""), "\"raceTime\""},
      {"missing field", replaced(",\"random\":\"\"", ""), "\"random\""},
      {"time trial a word", replaced("null}", "null,\"timeTrial\":\"yes\"}"), "\"timeTrial\""},
      {"time trial a number", replaced("null}", "null,\"timeTrial\":1}"), "\"timeTrial\""},
  };
  for (const auto& c : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(decodeReplay(c.bytes, "bad.wrreplay", r, error)) << c.what;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("bad.wrreplay ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(ReplayFile, FilesAreWrittenWholeAndReadWithTheirNameInErrors) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wr_replay_file_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const Replay race = windowRace(50);
  std::string error;
  ASSERT_TRUE(writeReplay(dir / "a.wrreplay", race, error)) << error;
  Replay back;
  ASSERT_TRUE(readReplay(dir / "a.wrreplay", back, error)) << error;
  EXPECT_EQ(back, race);
  EXPECT_FALSE(readReplay(dir / "missing.wrreplay", back, error));
  EXPECT_NE(error.find("missing.wrreplay"), std::string::npos) << error;
  // A folder exists and can be opened for reading on Linux, but reading bytes from it fails, so
  // checking only the open would miss this.
  EXPECT_FALSE(readReplay(dir, back, error));
  EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content
