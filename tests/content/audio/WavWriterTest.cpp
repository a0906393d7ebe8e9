// The generator's WAV files must read back through the game's own loader unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/audio/Wav.h"
#include "engine/audio/AudioClip.h"

namespace content::audio {
namespace {

// Runs once in mono and once in stereo, each with its own file name, and the two-way comparison
// covers format fields as well as samples.
TEST(WavWriter, RoundTripsThroughTheGameLoader) {
  const auto dir = std::filesystem::temp_directory_path() / "wr_wav_writer_test";
  std::filesystem::create_directories(dir);
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    Sound s = makeSound(channels, 1000);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
      // The tone peaks at 0.8, so clamping touches just the sample set by hand below. Neighbours
      // differ by up to 0.008, far above the tolerance, so samples read back in the wrong order
      // would show.
      s.samples[i] = float(std::sin(0.01 * double(i)) * 0.8);
    }
    s.samples[3] = 1.5f;  // out of range: clamped, not wrapped around
    const std::string path = (dir / ("tone" + std::to_string(channels) + ".wav")).string();
    std::string error;
    ASSERT_TRUE(writeWav16(path, s, &error)) << error;

    const auto clip = engine::audio::AudioClip::loadWav(path, &error);
    ASSERT_FALSE(clip.empty()) << error;
    EXPECT_EQ(clip.channels(), channels);
    EXPECT_EQ(clip.sampleRate(), 48000);
    EXPECT_EQ(clip.name(), "tone" + std::to_string(channels));
    ASSERT_EQ(clip.samples().size(), s.samples.size());
    // A 16-bit peak of 32767 read back over 32768 is about 0.99997, which 1e-4 allows for.
    EXPECT_NEAR(clip.samples()[3], 1.0f, 1e-4f);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
      if (i == 3) continue;
      // Two 16-bit steps, about 0.00006, leave room for rounding and scaling.
      ASSERT_NEAR(clip.samples()[i], s.samples[i], 2.0 / 32768.0) << i;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(WavWriter, ReportsAnUnwritablePath) {
  std::string error;
  EXPECT_FALSE(writeWav16("/nonexistent-dir/x.wav", makeSound(1, 10), &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace content::audio
