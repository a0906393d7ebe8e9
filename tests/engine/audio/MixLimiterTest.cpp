// The mix limiter as a listener would judge it: loud moments never clip, quiet ones are left
// exactly as they were, and the knee bends the level gently instead of flattening it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/MixLimiter.h"
#include "engine/core/MathConstants.h"

namespace engine::audio {
namespace {

constexpr int kRate = 48000;
const float kMinusOneDb = std::pow(10.0f, -1.0f / 20.0f);

float dbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

// Interleaved stereo: `left` and `right` sample makers, t in seconds.
template <class L, class R>
std::vector<float> stereo(double seconds, L left, R right) {
  std::vector<float> s(2 * std::size_t(seconds * kRate));
  for (std::size_t f = 0; f < s.size() / 2; ++f) {
    const double t = double(f) / kRate;
    s[2 * f] = float(left(t));
    s[2 * f + 1] = float(right(t));
  }
  return s;
}

double sine(double hz, double t) {
  return std::sin(2.0 * math::kPiD * hz * t);
}

float peakOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// Processed in game-frame sized pieces, as the capture is.
std::vector<float> limited(std::vector<float> s) {
  MixLimiter limiter(2, kRate);
  const std::size_t piece = 2 * 800;
  for (std::size_t at = 0; at < s.size(); at += piece) {
    limiter.process(std::span<float>(s).subspan(at, std::min(piece, s.size() - at)));
  }
  return s;
}

TEST(MixLimiter, NothingThatWouldClipGetsAboveMinusOneDbfs) {
  // Each would reach or pass full scale mixed straight.
  struct Case {
    const char* name;
    std::vector<float> mix;
  } cases[] = {
      {"a kick and a splash together: a falling thump plus a noisy burst",
       stereo(
           1.0,
           [](double t) {
             const double thump =
                 0.85 *
                 std::sin(2.0 * math::kPiD * (55.0 * t + 4.0 * (1.0 - std::exp(-t / 0.025)))) *
                 std::exp(-t / 0.12);
             return thump + 0.85 * sine(1100.0, t) * std::exp(-t / 0.3);
           },
           [](double t) {
             return 0.85 * sine(57.0, t) * std::exp(-t / 0.12) + 0.8 * sine(900.0, t);
           })},
      {"two loud tones in phase", stereo(
                                      0.5, [](double t) { return 1.7 * sine(440.0, t); },
                                      [](double t) { return 1.7 * sine(440.0, t); })},
      {"a sudden full-scale square after silence",
       stereo(
           0.5, [](double t) { return t < 0.2 ? 0.0 : (sine(90.0, t) >= 0.0 ? 1.0 : -1.0); },
           [](double) { return 0.0; })},
      {"a single spike three times full scale",
       stereo(
           0.3,
           [](double t) { return std::abs(t - 0.1) < 1.0 / kRate ? 3.0 : 0.1 * sine(300.0, t); },
           [](double t) { return 0.1 * sine(300.0, t); })},
      {"one loud side only",
       stereo(
           0.5, [](double) { return 0.0; }, [](double t) { return 1.3 * sine(60.0, t); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(peakOf(c.mix), 0.999f);
    const std::vector<float> out = limited(c.mix);
    EXPECT_LT(peakOf(out), kMinusOneDb);
    EXPECT_LE(peakOf(out), dbToGain(-1.5f) + 1e-6f);
    // Limited, not silenced: the loud part stays loud.
    EXPECT_GT(peakOf(out), dbToGain(-3.0f));
  }
}

TEST(MixLimiter, QuietPassagesAroundALoudMomentAreUntouched) {
  // A quiet tune (the music under the engine), a loud second in the middle, then quiet again.
  auto quiet = [](double t) { return 0.3 * sine(220.0, t) + 0.2 * sine(331.0, t); };
  auto mix = [&](double t) { return quiet(t) + (t >= 1.0 && t < 2.0 ? 1.2 * sine(80.0, t) : 0.0); };
  const std::vector<float> in = stereo(4.0, mix, mix);
  const std::vector<float> out = limited(in);
  MixLimiter probe(2, kRate);
  const std::size_t lag = probe.latencyFrames();

  // Out lags in by the look-ahead; before the look-ahead reaches the loud second, and once the
  // gain has come back after it (-8 dB back at 24 dB/s: a third of a second), sample for
  // sample the same.
  const std::size_t loudFrom = std::size_t(1.0 * kRate), loudTo = std::size_t(2.0 * kRate);
  const std::size_t backBy = loudTo + std::size_t(0.4 * kRate);
  for (std::size_t f = 0; f + lag < in.size() / 2; ++f) {
    if (f + lag >= loudFrom && f < backBy) continue;
    ASSERT_EQ(out[2 * (f + lag)], in[2 * f]) << "frame " << f;
    ASSERT_EQ(out[2 * (f + lag) + 1], in[2 * f + 1]) << "frame " << f;
  }
  EXPECT_LT(peakOf(out, 2 * loudFrom, 2 * loudTo + 2 * lag), kMinusOneDb);
  // Through the loud second the gain holds steady rather than pumping with each wave of the
  // 80 Hz tone (which would be heard as distortion): once it has come down it moves only with
  // the loudest waves, by under 2 dB (with no release to hold it, by some 5 dB).
  float lowest = 1.0f, highest = 0.0f;
  for (std::size_t f = loudFrom + kRate / 10; f < loudTo; ++f) {
    if (std::abs(in[2 * f]) < 0.3f) continue;
    const float gain = out[2 * (f + lag)] / in[2 * f];
    lowest = std::min(lowest, gain);
    highest = std::max(highest, gain);
  }
  EXPECT_LT(20.0f * std::log10(highest / lowest), 2.0f);
  // The level comes back smoothly: no jump larger than the tune's own steps.
  float biggestStep = 0.0f;
  for (std::size_t i = 2 * loudTo; i + 2 < 2 * backBy; i += 2)
    biggestStep = std::max(biggestStep, std::abs(out[i + 2] - out[i]));
  EXPECT_LT(biggestStep, 0.05f);
}

TEST(MixLimiter, TheKneeBendsTheLevelGently) {
  // Steady tones at rising peaks: under the knee untouched, in it a little lower, above it
  // held just under the ceiling. The output level never falls as the input rises.
  const MixLimiter shape(2, kRate);
  struct Row {
    float inDb, outMinDb, outMaxDb;
  } rows[] = {
      {-6.0f, -6.0f, -6.0f},                          // under the knee (which starts at -3.5 dBFS)
      {-3.6f, -3.6f, -3.6f}, {-2.5f, -2.8f, -2.55f},  // in the knee
      {-1.5f, -2.2f, -1.9f}, {0.0f, -1.6f, -1.5f},    // above it: the ceiling
      {6.0f, -1.6f, -1.5f},  {20.0f, -1.6f, -1.5f},
  };
  float lastOut = -100.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.inDb) + " dBFS in");
    const float amplitude = dbToGain(row.inDb);
    const std::vector<float> out = limited(stereo(
        0.5, [&](double t) { return amplitude * sine(500.0, t); },
        [&](double t) { return amplitude * sine(500.0, t); }));
    // The steady part, after the first attack.
    const float outDb = 20.0f * std::log10(peakOf(out, kRate / 2, out.size()));
    EXPECT_GE(outDb, row.outMinDb - 0.01f);
    EXPECT_LE(outDb, row.outMaxDb + 0.01f);
    EXPECT_GE(outDb, lastOut - 0.01f);
    lastOut = outDb;
  }
  EXPECT_NEAR(shape.kneeStart(), dbToGain(-3.5f), 1e-5f);
  EXPECT_NEAR(shape.ceiling(), dbToGain(-1.5f), 1e-5f);
}

}  // namespace
}  // namespace engine::audio
