// The clip loader: every WAV encoding a player is likely to drop in, and a clear refusal of
// broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

namespace engine::audio {
namespace {

// Builds WAV files byte by byte and checks that the clip loader turns them into the expected float
// samples or refuses them with one line. A WavLayout and a string of raw sample bytes go through
// wavBytes to become a file image, which the fixture writes to disk for load and describe, or
// which decode reads straight from memory. The header follows the layout without being checked
// against the data, so the same builder also makes files the loader must refuse. The case tables
// fill WavLayout by position, so reordering its fields would silently change the cases.
struct WavLayout {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 48000;
  std::uint16_t bits = 16;
  bool extensible = false;
  bool junkChunkFirst = false;  // an odd-sized chunk before fmt, to exercise padding
};

// Writes the low byte first, as RIFF requires, whatever the host's byte order: 0xFFFE in two bytes
// becomes FE FF. At most four bytes may be asked for, since shifting a 32-bit value further is
// undefined.
void put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// The body is built first because the RIFF size counts everything after the size field, including
// the "WAVE" tag, and is known only at the end.
std::string wavBytes(const WavLayout& w, const std::string& data) {
  std::string body = "WAVE";
  if (w.junkChunkFirst) {
    body += "LIST";
    // The size leaves out the pad byte. A reader that skips just these 3 bytes lands one short of
    // "fmt ", which is what the junk case catches.
    put(body, 3, 4);
    body += "abc";
    body.push_back('\0');  // pad byte
  }
  body += "fmt ";
  // A plain format chunk has 16 bytes. The extensible one adds a 2-byte extension size and 22
  // bytes of extension: 2 for valid bits, 4 for the channel mask and 16 for the GUID, 40 in all.
  put(body, w.extensible ? 40 : 16, 4);
  // 0xFFFE only says that the real format tag is in the extension, so a loader that stops here
  // cannot tell PCM from float.
  put(body, w.extensible ? 0xFFFE : w.tag, 2);
  put(body, w.channels, 2);
  put(body, w.rate, 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  put(body, w.rate * w.channels * w.bits / 8, 4);
  put(body, w.channels * w.bits / 8, 2);
  put(body, w.bits, 2);
  if (w.extensible) {
    put(body, 22, 2);
    put(body, w.bits, 2);
    put(body, 0, 4);
    put(body, w.tag, 2);  // sub-format GUID starts with the format tag
    // The explicit length keeps the zero bytes; without it the string would end at the first one.
    body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  body += "data";
  put(body, std::uint32_t(data.size()), 4);
  body += data;
  std::string file = "RIFF";
  put(file, std::uint32_t(body.size()), 4);
  return file + body;
}

// Negative values are stored as two's complement: -16384 is 0xC000, written as 00 C0.
std::string pcm16(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) put(s, std::uint32_t(std::uint16_t(std::int16_t(v))), 2);
  return s;
}

// put takes 32 bits at a time, so the low half goes first to make one little-endian 8-byte value.
std::string float64(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(s, std::uint32_t(bits), 4);
    put(s, std::uint32_t(bits >> 32), 4);
  }
  return s;
}

std::string float32(std::initializer_list<float> values) {
  std::string s;
  for (float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(s, bits, 4);
  }
  return s;
}

// Each test gets a directory named after itself, so tests run side by side do not overwrite each
// other's files. TearDown removes it even after a failed ASSERT.
class WavFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("wr_wav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller loads the path. Binary mode keeps newline bytes in the samples from being
    // translated.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(WavFiles, LoadsEverySupportedEncoding) {
  struct Case {
    const char* name;
    WavLayout layout;
    std::string data;
    std::vector<float> expected;
  };
  // Expected values are the samples divided by half their range: 16384 / 32768 is 0.5. 8-bit PCM
  // is unsigned with silence at 128, so its largest value, 255, gives 127 / 128.
  const Case cases[] = {
      {"pcm8_mono", {1, 1, 22050, 8}, std::string("\x80\xFF\x00", 3), {0.0f, 127 / 128.0f, -1.0f}},
      {"pcm16_mono", {1, 1, 48000, 16}, pcm16({0, 16384, -32768}), {0.0f, 0.5f, -1.0f}},
      {"pcm16_stereo",
       {1, 2, 44100, 16},
       pcm16({16384, -16384, 0, 8192}),
       {0.5f, -0.5f, 0.0f, 0.25f}},
      {"float_stereo",
       {3, 2, 48000, 32},
       float32({0.25f, -0.75f, 1.0f, 0.0f}),
       {0.25f, -0.75f, 1.0f, 0.0f}},
      {"float_extensible", {3, 1, 48000, 32, true}, float32({0.5f, -0.5f}), {0.5f, -0.5f}},
      {"pcm16_after_junk", {1, 1, 48000, 16, false, true}, pcm16({-16384}), {-0.5f}},
      {"pcm24_mono", {1, 1, 48000, 24}, std::string("\x00\x00\x40\x00\x00\xC0", 6), {0.5f, -0.5f}},
      {"pcm24_extensible",
       {1, 2, 48000, 24, true},
       std::string("\x00\x00\x20\x00\x00\xE0", 6),
       {0.25f, -0.25f}},
      // A NaN would poison the whole mix: it reads as silence.
      {"float64_nan", {3, 1, 48000, 64}, float64({0.25, std::nan("")}), {0.25f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const AudioClip clip =
        AudioClip::load(write(std::string(c.name) + ".wav", wavBytes(c.layout, c.data)), &error);
    ASSERT_FALSE(clip.empty()) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip.name(), c.name);
    EXPECT_EQ(clip.channels(), c.layout.channels);
    EXPECT_EQ(clip.sampleRate(), int(c.layout.rate));
    // Fatal on a mismatch, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(clip.samples().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(clip.samples()[i], c.expected[i], 1e-6f) << i;
    }
    // Duration counts frames, not samples: the four samples of pcm16_stereo are two frames, so 2 /
    // 44100 s.
    EXPECT_DOUBLE_EQ(clip.duration(), double(clip.frames()) / c.layout.rate);

    // Described, not decoded: the same clip but for its samples.
    const AudioClip described = AudioClip::describe(dir_ / (std::string(c.name) + ".wav"), &error);
    EXPECT_FALSE(described.hasSamples());
    EXPECT_EQ(described.frames(), clip.frames());
    EXPECT_EQ(described.channels(), clip.channels());
    EXPECT_EQ(described.sampleRate(), clip.sampleRate());
    EXPECT_EQ(described.name(), clip.name());
  }
}

TEST_F(WavFiles, RefusesBadFilesWithOneLineNamingTheFile) {
  const std::string good = wavBytes({}, pcm16({1, 2, 3, 4}));
  // A chunk before the format claiming nearly 4 GB: the reader used to hang on it.
  std::string endlessList = wavBytes({1, 1, 48000, 16, false, true}, pcm16({1, 2}));
  // Offset 16 is the junk chunk's size field: 12 bytes of RIFF header, then the 4 bytes of "LIST".
  endlessList.replace(16, 4, std::string("\x03\xFF\xFF\xFF", 4));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a word the message must contain
  };
  // The good file is 52 bytes: 44 of header and 8 of samples. Cutting 3 leaves a data chunk that
  // claims 8 bytes but holds 5, while cutting at 30 ends inside the format chunk, which runs to
  // byte 36.
  const Case cases[] = {
      {"truncated_data", good.substr(0, good.size() - 3), "truncated"},
      {"truncated_header", good.substr(0, 30), "damaged"},
      {"not_riff", "RIFX" + good.substr(4), "damaged"},
      {"adpcm_without_coefficients", wavBytes({2, 1, 48000, 4}, std::string(8, '\0')), "damaged"},
      {"text_file", "hello, this is not audio at all", "not a sound file"},
      {"empty", "", "not a sound file"},
      {"six_channels", wavBytes({1, 6, 48000, 16}, std::string(24, '\0')), "channel"},
      {"no_samples", wavBytes({}, ""), "no samples"},
      {"endless_list_chunk", endlessList, "runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(std::string(c.name) + ".wav", c.bytes);
    std::string error;
    const AudioClip clip = AudioClip::load(path, &error);
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.channels(), 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    std::string describedError;
    EXPECT_TRUE(AudioClip::describe(path, &describedError).empty());
    EXPECT_EQ(describedError, error) << "the header checks are the same";
  }
  std::string error;
  const std::string missing = (dir_ / "missing.wav").string();
  EXPECT_TRUE(AudioClip::load(missing, &error).empty());
  EXPECT_EQ(error.rfind(missing, 0), 0u);
  EXPECT_TRUE(AudioClip::load(missing, nullptr).empty());  // no error sink: still no crash
}

// A float file may hold any value: one beyond full scale would clip the whole mix, so it is
// held at full scale, and the player hears of it once, in one line naming the file.
TEST_F(WavFiles, SamplesBeyondFullScaleAreHeldThereWithOneWarning) {
  struct Case {
    const char* name;
    WavLayout layout;
    std::string data;
    std::vector<float> expected;
    std::vector<const char*> warning;  // words the warning must contain; empty: no warning
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"huge",
       {3, 1, 48000, 32},
       float32({0.5f, 1e30f, -3.0f, 1.0f, -1.0f}),
       {0.5f, 1.0f, -1.0f, 1.0f, -1.0f},
       {"2 samples", "1e+30"}},
      {"infinite_stereo", {3, 2, 48000, 32}, float32({inf, -inf}), {1.0f, -1.0f}, {"2 samples"}},
      {"double_beyond", {3, 1, 48000, 64}, float64({-1.5, 0.25}), {-1.0f, 0.25f}, {"1 sample"}},
      {"loud_and_nan",
       {3, 1, 48000, 64},
       float64({2.0, std::nan(""), 0.0}),
       {1.0f, 0.0f, 0.0f},
       {"1 sample", "not numbers"}},
      {"full_scale_is_fine", {3, 1, 48000, 32}, float32({1.0f, -1.0f, 0.0f}), {1, -1, 0}, {}},
      {"pcm_never_warns", {1, 1, 48000, 16}, pcm16({32767, -32768}), {32767 / 32768.0f, -1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = wavBytes(c.layout, c.data);
    const std::string path = write(std::string(c.name) + ".wav", bytes);
    std::string error, warning = "stale";
    const AudioClip clip = AudioClip::load(path, &error, &warning);
    ASSERT_FALSE(clip.empty()) << error;
    ASSERT_EQ(clip.samples().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_FLOAT_EQ(clip.samples()[i], c.expected[i]) << i;
    if (c.warning.empty()) {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_EQ(warning.rfind(path + ": ", 0), 0u) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
      for (const char* word : c.warning)
        EXPECT_NE(warning.find(word), std::string::npos) << warning;
    }

    // Described, not decoded: the same warning.
    std::string describedWarning = "stale";
    EXPECT_FALSE(AudioClip::describe(path, &error, &describedWarning).empty());
    EXPECT_EQ(describedWarning, warning);

    // The same bytes from memory: the same clip and the same warning, under the given name.
    std::string memoryWarning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const AudioClip decoded =
        AudioClip::decode({data, bytes.size()}, c.name, &error, &memoryWarning);
    EXPECT_EQ(decoded.samples(), clip.samples());
    EXPECT_EQ(decoded.name(), c.name);
    EXPECT_EQ(memoryWarning.empty(), warning.empty());
    if (!warning.empty()) {
      EXPECT_EQ(memoryWarning, c.name + warning.substr(path.size()));
    }
  }
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files no player could mean, or that break only once decoded: refused before their samples
// cost anything, and refused the same by a run that decodes nothing (headless, muted), which
// once took a cut FLAC or Ogg file and a 1 Hz rate without a word. A real file over the length
// cap is refused too: a 1-hour clip once took 2.8 GB.
TEST_F(WavFiles, AFileNoPlayerCouldMeanIsRefusedWhetherDecodedOrNot) {
  std::vector<float> second(48000);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = 0.5f * std::sin(0.05f * float(i));
  std::string error;
  ASSERT_TRUE(writeSoundFile((dir_ / "tone.flac").string(), second, 1, 48000, &error)) << error;
  ASSERT_TRUE(writeSoundFile((dir_ / "tone.ogg").string(), second, 1, 48000, &error)) << error;
  const std::string flac = readBytes((dir_ / "tone.flac").string());
  const std::string ogg = readBytes((dir_ / "tone.ogg").string());
  // Just past the cap at the lowest rate taken: 10 minutes and a second of 8 kHz, 8-bit mono.
  const std::string overLong = wavBytes(
      {1, 1, 8000, 8}, std::string(std::size_t(8000) * (AudioClip::kMaxSeconds + 1), '\x80'));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"cut.flac", flac.substr(0, flac.size() * 6 / 10), "truncated"},
      // Its last page cut: the length reads as 9223372036854775807 frames.
      {"cut.ogg", ogg.substr(0, ogg.size() * 8 / 10), "truncated"},
      {"one_hertz.wav", wavBytes({1, 1, 1, 16}, pcm16({1, 2, 3})), "sample rate 1 Hz"},
      {"too_fast.wav", wavBytes({1, 1, 384000, 16}, pcm16({1, 2, 3})), "sample rate 384000 Hz"},
      {"over_ten_minutes.wav", overLong, "too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.name, c.bytes);
    std::string loaded, described;
    EXPECT_TRUE(AudioClip::load(path, &loaded).empty());
    EXPECT_EQ(loaded.rfind(path + ": ", 0), 0u) << loaded;
    EXPECT_NE(loaded.find(c.reason), std::string::npos) << loaded;
    EXPECT_TRUE(AudioClip::describe(path, &described).empty()) << "described as well";
    EXPECT_EQ(described, loaded);
  }
  // At the cap itself, and at the rates a player may mean, the file plays.
  for (const int rate : {AudioClip::kMinSampleRate, 44100, AudioClip::kMaxSampleRate}) {
    const std::string path =
        write("rate.wav", wavBytes({1, 1, std::uint32_t(rate), 16}, pcm16({1})));
    EXPECT_FALSE(AudioClip::load(path, &error).empty()) << rate << ": " << error;
  }
  const std::string atCap = write(
      "ten_minutes.wav",
      wavBytes({1, 1, 8000, 8}, std::string(std::size_t(8000) * AudioClip::kMaxSeconds, '\x80')));
  EXPECT_FALSE(AudioClip::describe(atCap, &error).empty()) << error;
}

TEST_F(WavFiles, DecodingFromMemoryRefusesWhatLoadingRefuses) {
  const std::string good = wavBytes({}, pcm16({1, 2, 3, 4}));
  std::string endlessList = wavBytes({1, 1, 48000, 16, false, true}, pcm16({1, 2}));
  endlessList.replace(16, 4, std::string("\x03\xFF\xFF\xFF", 4));
  for (const std::string& bytes : {good.substr(0, good.size() - 3), good.substr(0, 30),
                                   std::string("not audio"), std::string(), endlessList}) {
    // Every round overwrites the same file, so the path prefix cut off below stays the same.
    const std::string path = write("broken.wav", bytes);
    std::string fromFile, fromMemory;
    EXPECT_TRUE(AudioClip::load(path, &fromFile).empty());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_TRUE(AudioClip::decode({data, bytes.size()}, "broken", &fromMemory).empty());
    EXPECT_EQ(fromMemory, "broken" + fromFile.substr(path.size())) << bytes.size();
  }
}

TEST(AudioClip, FromSamplesRejectsShapesItCannotPlay) {
  EXPECT_FALSE(AudioClip::fromSamples({0.1f, 0.2f}, 2, 48000, "ok").empty());
  // Three samples make one and a half stereo frames; a clip must hold whole frames.
  EXPECT_TRUE(AudioClip::fromSamples({0.1f, 0.2f, 0.3f}, 2, 48000).empty());
  EXPECT_TRUE(AudioClip::fromSamples({0.1f}, 3, 48000).empty());
  EXPECT_TRUE(AudioClip::fromSamples({0.1f}, 1, 0).empty());
}

}  // namespace
}  // namespace engine::audio
