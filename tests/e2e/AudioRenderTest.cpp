// Whole runs rendered through --audio-out and judged by numbers, as a listener would: the
// mix never clips, and the fail screen is not left silent after its jingle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/e2e/RunGame.h"

namespace {

using engine::audio::AudioClip;

AudioClip render(const std::string& args, const std::string& wav) {
  const e2e::Run run = e2e::runGame(args + " --audio-out " + wav, {}, 500);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  AudioClip clip = AudioClip::load(wav, &error);
  EXPECT_FALSE(clip.empty()) << error;
  std::filesystem::remove(wav);
  return clip;
}

double dbfs(double linear) {
  return 20.0 * std::log10(std::max(linear, 1e-9));
}

// Loudest sample and RMS (both channels) between two times.
struct Level {
  double peakDb, rmsDb;
};
Level levelOf(const AudioClip& clip, double from, double to) {
  const auto& s = clip.samples();
  const std::size_t a = std::size_t(from * clip.sampleRate()) * 2;
  const std::size_t b = std::min(s.size(), std::size_t(to * clip.sampleRate()) * 2);
  double peak = 0.0, sum = 0.0;
  for (std::size_t i = a; i < b; ++i) {
    peak = std::max(peak, double(std::abs(s[i])));
    sum += double(s[i]) * s[i];
  }
  return {dbfs(peak), b > a ? 10.0 * std::log10(std::max(sum / double(b - a), 1e-18)) : -180.0};
}

TEST(AudioRender, ThreeWholeLevelsPeakUnderMinusOneDbfsAndTheMusicNeverDrops) {
  const AudioClip mix =
      render("--headless --levels 3 --autopilot --seed 1", e2e::tempFile("three_levels.wav"));
  ASSERT_EQ(mix.channels(), 2);
  EXPECT_GT(mix.duration(), 180.0);  // three races and their end screens
  EXPECT_LT(levelOf(mix, 0.0, mix.duration()).peakDb, -1.0);
  // Every second from the first race on carries sound: music, engine, jingles.
  double quietest = 0.0;
  for (double t = 3.0; t + 1.0 <= mix.duration(); t += 1.0)
    quietest = std::min(quietest, levelOf(mix, t, t + 1.0).rmsDb);
  EXPECT_GT(quietest, -40.0);
}

TEST(AudioRender, TheFailScreenLoopsQuietlyAfterItsJingle) {
  // Nobody steers: the craft follows the walls and finishes last; the run goes on past the
  // result, with the fail screen up and nobody pressing its button.
  const std::string trace = e2e::tempFile("fail_loop.jsonl");
  const AudioClip mix = render("--headless --level 2 --seed 1 --frames 7900 --trace " + trace,
                               e2e::tempFile("fail_loop.wav"));
  double lostAt = -1.0;
  for (const auto& line : e2e::readTrace(trace)) {
    if (line["event"] == "ONLevelEnd" && line["payload"] == false) lostAt = line["t"];
  }
  std::filesystem::remove(trace);
  ASSERT_GT(lostAt, 0.0) << "the race was not lost";
  ASSERT_GT(mix.duration(), lostAt + 6.0);

  const Level jingle = levelOf(mix, lostAt + 0.1, lostAt + 1.9);
  const Level loop = levelOf(mix, lostAt + 3.5, lostAt + 6.0);
  EXPECT_GT(loop.rmsDb, -40.0);               // heard
  EXPECT_LT(loop.rmsDb, jingle.rmsDb - 3.0);  // under the jingle: a quiet screen
  // Steady, with no beat or gap: each half second within a few dB of the next.
  for (double t = lostAt + 3.5; t + 1.0 <= lostAt + 6.0; t += 0.5) {
    EXPECT_NEAR(levelOf(mix, t, t + 0.5).rmsDb, levelOf(mix, t + 0.5, t + 1.0).rmsDb, 4.0);
  }
}

}  // namespace
