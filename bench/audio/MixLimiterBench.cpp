// The captured mix's limiter, per second of 48 kHz stereo sound, fed as the game feeds it (one
// 60 Hz frame's worth at a time): a quiet mix (under the knee, most of a race) and a loud one
// that it holds down the whole time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/MixLimiter.h"
#include "engine/core/MathConstants.h"

namespace {

constexpr int kRate = 48000;

std::vector<float> secondOfMix(float amplitude) {
  std::vector<float> s(2 * kRate);
  for (std::size_t f = 0; f < kRate; ++f) {
    const double t = double(f) / kRate;
    const double x = std::sin(2.0 * engine::math::kPiD * 90.0 * t) +
                     0.5 * std::sin(2.0 * engine::math::kPiD * 1234.0 * t);
    s[2 * f] = s[2 * f + 1] = float(amplitude * x / 1.5);
  }
  return s;
}

void limitSecond(benchmark::State& state, float amplitude) {
  const std::vector<float> source = secondOfMix(amplitude);
  std::vector<float> buffer(source.size());
  engine::audio::MixLimiter limiter(2, kRate);
  for (auto _ : state) {
    buffer = source;
    for (std::size_t at = 0; at < buffer.size(); at += 2 * 800)
      limiter.process(std::span<float>(buffer).subspan(at, 2 * 800));
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate);  // frames
}

void BM_LimiterQuietSecond(benchmark::State& state) {
  limitSecond(state, 0.3f);
}
void BM_LimiterLoudSecond(benchmark::State& state) {
  limitSecond(state, 1.6f);
}
BENCHMARK(BM_LimiterQuietSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimiterLoudSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
