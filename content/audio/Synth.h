// Building blocks for the sound synthesiser: sample buffers, oscillators, filters, envelopes.
// Everything is deterministic: noise comes from a seeded generator, never from the clock.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathConstants.h"

namespace content::audio {

inline constexpr int kSampleRate = 48000;
using engine::math::kPiD;
inline constexpr double kTwoPi = 2.0 * kPiD;

// A rendered clip: interleaved float samples in -1..1.
struct Sound {
  int channels = 1;
  int sampleRate = kSampleRate;
  std::vector<float> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return double(frames()) / sampleRate; }
};

Sound makeSound(int channels, std::size_t frames);

// Largest absolute sample.
float peak(const Sound& sound);
// Scales the whole clip so that its peak is `target` (a silent clip stays silent).
void normalise(Sound& sound, float target);

// MIDI note number to Hz (69 = A4 = 440 Hz).
inline double noteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Small fast generator (xorshift64*), seeded explicitly so every build renders the same bytes.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // Uniform in [-1, 1).
  float white() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    return float(double(r >> 40) / double(1ull << 23) - 1.0);
  }
  float uniform(float a, float b) { return a + (b - a) * 0.5f * (white() + 1.0f); }

 private:
  std::uint64_t state_;
};

// Band-limited step correction, so saws and pulses do not alias into hiss.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase in cycles [0, 1), dt = frequency / sample rate.
inline double sawWave(double phase, double dt) {
  return 2.0 * phase - 1.0 - polyBlep(phase, dt);
}
inline double pulseWave(double phase, double dt, double width = 0.5) {
  double shifted = phase + (1.0 - width);
  shifted -= std::floor(shifted);
  return (phase < width ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(shifted, dt);
}

// State-variable filter (trapezoidal form): stable under fast cutoff sweeps, which the
// plucks, risers and splashes rely on.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float x, double cutoffHz, double q) {
    // The tangent is the costly part: recompute only when the cutoff moves.
    if (cutoffHz != lastCutoff_ || q != lastQ_) {
      lastCutoff_ = cutoffHz;
      lastQ_ = q;
      const double g =
          std::tan(kPiD * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
      k_ = 1.0 / q;
      a1_ = 1.0 / (1.0 + g * (g + k_));
      a2_ = g * a1_;
      a3_ = g * a2_;
    }
    const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {float(v2), float(v1), float(x - k * v1 - v2)};
  }
  float low(float x, double f, double q = 0.707) { return process(x, f, q).low; }
  float band(float x, double f, double q = 0.707) { return process(x, f, q).band; }
  float high(float x, double f, double q = 0.707) { return process(x, f, q).high; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
  double lastCutoff_ = -1.0, lastQ_ = -1.0;
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

// Attack-decay-sustain-release envelope of a note held for `hold` seconds; t in seconds.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;
  double at(double t, double hold) const;
  // Total sounding time of a note held for `hold` seconds.
  double length(double hold) const { return hold + release; }
};

// Soft limiter used on busses: gentle below 0.5, never above 1.
inline float softClip(float x) {
  return float(std::tanh(x));
}

}  // namespace content::audio
