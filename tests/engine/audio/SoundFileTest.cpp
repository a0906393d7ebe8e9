// What the game writes (generated clips, --audio-out) must read back through its own loader,
// in each container a player may use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/MathConstants.h"

namespace engine::audio {
namespace {

constexpr int kRate = 48000;

// Each test works in its own temporary directory, named after the test, so files of the same name
// in different tests don't overwrite each other. TearDown removes the directory with whatever the
// test left in it.
class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("wr_sound_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// A 440 Hz tone, interleaved; the right channel (if any) at half the left's level.
std::vector<float> tone(int channels, std::size_t frames) {
  std::vector<float> s(frames * std::size_t(channels));
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s[f * channels + c] = float(0.8 * std::sin(2.0 * math::kPiD * 440.0 * double(f) / kRate) /
                                  (c == 0 ? 1.0 : 2.0));
  return s;
}

// Steps through the interleaved samples from the channel's offset, so n counts that channel's
// samples alone. With no samples it returns 0 instead of dividing by zero.
double rms(const std::vector<float>& s, int channels, int channel) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = std::size_t(channel); i < s.size(); i += std::size_t(channels), ++n)
    sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

TEST_F(SoundFiles, LosslessFilesRoundTripSampleForSample) {
  for (const char* ext : {".wav", ".flac"}) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(ext) + " channels " + std::to_string(channels));
      std::vector<float> s = tone(channels, 1000);
      // Indices 3 and 5 are odd, so in the stereo case both fall in the right channel, in frames 1
      // and 2.
      s[3] = 1.5f;  // out of range: saturates, does not wrap around to the other sign
      s[5] = -1.5f;
      const std::string file = path("tone" + std::to_string(channels) + ext);
      std::string error;
      ASSERT_TRUE(writeSoundFile(file, s, channels, kRate, &error)) << error;

      const AudioClip clip = AudioClip::load(file, &error);
      ASSERT_FALSE(clip.empty()) << error;
      EXPECT_EQ(clip.channels(), channels);
      EXPECT_EQ(clip.sampleRate(), kRate);
      // The clip takes its name from the file, without directory or extension.
      EXPECT_EQ(clip.name(), "tone" + std::to_string(channels));
      // Guards the indexing below, which assumes both buffers have the same length.
      ASSERT_EQ(clip.samples().size(), s.size());
      EXPECT_NEAR(clip.samples()[3], 1.0f, 1e-4f);
      EXPECT_NEAR(clip.samples()[5], -1.0f, 1e-4f);
      for (std::size_t i = 0; i < s.size(); ++i) {
        // These two were clipped on purpose and come back near 1 and -1, not at the 1.5 and -1.5
        // still held in s.
        if (i == 3 || i == 5) continue;
        // Allows two steps of 16-bit resolution, about 0.00006.
        ASSERT_NEAR(clip.samples()[i], s[i], 2.0 / 32768.0) << i;
      }
    }
  }
}

TEST_F(SoundFiles, OggVorbisKeepsLengthAndLevelOfEachChannel) {
  // Half a second holds 220 whole cycles of 440 Hz, so the RMS of the source is its peak over the
  // square root of 2, with no partial cycle to skew it.
  const std::vector<float> s = tone(2, kRate / 2);
  const std::string file = path("tone.ogg");
  std::string error;
  ASSERT_TRUE(writeSoundFile(file, s, 2, kRate, &error)) << error;
  const AudioClip clip = AudioClip::load(file, &error);
  ASSERT_FALSE(clip.empty()) << error;
  EXPECT_EQ(clip.channels(), 2);
  // The exact frame count matters: padding left over from the codec's blocks would lengthen the
  // clip.
  EXPECT_EQ(clip.frames(), s.size() / 2);
  // Lossy, so levels rather than samples: left 0.8/sqrt(2), right half of that.
  EXPECT_NEAR(rms(clip.samples(), 2, 0), 0.8 / std::sqrt(2.0), 0.02);
  // The expected levels are about 0.57 and 0.28, far enough apart for the 0.02 tolerance to expose
  // swapped or mixed channels.
  EXPECT_NEAR(rms(clip.samples(), 2, 1), 0.4 / std::sqrt(2.0), 0.02);
}

TEST_F(SoundFiles, StreamedWritesMakeOneCompleteFile) {
  const std::vector<float> s = tone(2, 3000);
  const std::string file = path("stream.wav");
  std::string error;
  {
    SoundFileWriter writer;
    ASSERT_TRUE(writer.open(file, 2, kRate, &error)) << error;
    // Uneven chunks, as the loopback renders them.
    const std::span<const float> all(s);
    // Chunks are counted in samples, not frames, so each must be even for stereo. The 6000 samples
    // go out as 2000, 2 and 3998, that is 1000, 1 and 1999 frames.
    EXPECT_TRUE(writer.write(all.subspan(0, 2000)));
    EXPECT_TRUE(writer.write(all.subspan(2000, 2)));
    EXPECT_TRUE(writer.write(all.subspan(2002)));
    // Closing comes before the load below, since the file is complete once the writer has finished
    // it.
    EXPECT_TRUE(writer.close(&error)) << error;
    EXPECT_FALSE(writer.isOpen());
  }
  const AudioClip clip = AudioClip::load(file, &error);
  ASSERT_FALSE(clip.empty()) << error;
  ASSERT_EQ(clip.samples().size(), s.size());
  // Sample 2001 is the right channel of the single-frame chunk, so it shows that nothing was lost
  // or shifted at the seams.
  EXPECT_NEAR(clip.samples()[2001], s[2001], 2.0 / 32768.0);
}

TEST_F(SoundFiles, ACutOffFlacIsRefused) {
  const std::string file = path("cut.flac");
  std::string error;
  ASSERT_TRUE(writeSoundFile(file, tone(1, kRate), 1, kRate, &error)) << error;
  // The cut takes the end and leaves the start intact, so the file still opens like a FLAC. The
  // load must return an empty clip and not the half that is left.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  EXPECT_TRUE(AudioClip::load(file, &error).empty());
  // Searching backwards from position 0 can match at the very start alone, so this tests that the
  // message begins with the file name.
  EXPECT_EQ(error.rfind(file + ": truncated", 0), 0u) << error;
}

TEST_F(SoundFiles, RefusesWhatItCannotWriteWithOneLineNamingTheFile) {
  struct Case {
    const char* path;
    int channels;
    int rate;
  };
  const Case cases[] = {
      {"/nonexistent-dir/x.wav", 1, kRate},
      {"six.wav", 6, kRate},
      {"norate.wav", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Relative names go into the test's directory; the absolute one is kept, since its missing
    // directory is the point of that case.
    const std::string file = c.path[0] == '/' ? c.path : path(c.path);
    std::string error;
    // Twelve samples make whole frames for one channel and for six, so a ragged sample count
    // cannot be the reason for the refusal.
    EXPECT_FALSE(writeSoundFile(file, tone(1, 12), c.channels, c.rate, &error));
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace engine::audio
