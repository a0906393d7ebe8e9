/*
 * Builds every note by computing one sample at a time into a mono buffer, then lays such buffers
 * onto a stereo bus. The drum, cymbal, riser and bell voices shape their level with exponentials
 * or a ramp and finish with short edge fades, while the bass, pluck, pad and lead voices take both
 * their length and level from an Adsr envelope. Oscillator phases are counted in cycles, and
 * noise, filter and phase state is local to each call, so notes share nothing. Mixing adds to what
 * the bus already holds, so callers may layer voices in any order.
 */
#include "content/audio/Instruments.h"

#include <algorithm>
#include <cmath>

namespace content::audio {
namespace {

constexpr double kDt = 1.0 / kSampleRate;

std::size_t framesFor(double seconds) {
  return std::size_t(std::ceil(seconds * kSampleRate));
}

double cents(double c) {
  return std::pow(2.0, c / 1200.0);
}

// Short fades at both ends of every voice; a click-free edge whatever the envelope does.
void fadeEdges(Voice& v, double inSeconds, double outSeconds) {
  // Clamping to the voice length keeps the backward index below from underflowing on very short
  // voices. An empty voice gives zero-length fades, so neither division runs.
  const std::size_t in = std::min(v.size(), framesFor(inSeconds));
  const std::size_t out = std::min(v.size(), framesFor(outSeconds));
  for (std::size_t i = 0; i < in; ++i) v[i] *= float(i) / float(in);
  for (std::size_t i = 0; i < out; ++i) v[v.size() - 1 - i] *= float(i) / float(out);
}

}  // namespace

Voice kickDrum() {
  Voice v(framesFor(0.42));
  Noise noise(11);
  double phase = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // Fast downward pitch sweep gives the punch; the long low tail gives the weight.
    const double hz = 48.0 + 120.0 * std::exp(-t / 0.03);
    // The pitch changes every sample, so phase is summed step by step; sin(2π * hz * t) with a
    // moving hz would bend the sweep.
    phase += hz * kDt;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.22);
    const double clickPart = noise.white() * std::exp(-t / 0.0025) * 0.25;
    v[i] = float(softClip(float(1.3 * body)) + clickPart);
  }
  fadeEdges(v, 0.0005, 0.03);
  return v;
}

Voice clap(std::uint64_t seed) {
  Voice v(framesFor(0.3));
  Noise noise(seed);
  Svf band;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // Three quick bursts then a tail, like several hands slightly out of step.
    double env = std::exp(-t / 0.07);
    for (double burst : {0.0, 0.011, 0.022}) {
      // Each burst adds nothing before its start. At t = 0 the envelope is 1 + 0.8 = 1.8, and by
      // 11 ms it has dropped before the second burst lifts it back to about 1.78.
      if (t >= burst) env += 0.8 * std::exp(-(t - burst) / 0.006);
    }
    v[i] = band.band(noise.white(), 1300.0, 1.2) * float(env);
  }
  fadeEdges(v, 0.0005, 0.02);
  return v;
}

Voice snare(std::uint64_t seed) {
  Voice v(framesFor(0.2));
  Noise noise(seed);
  Svf hp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03);
    const double rattle = hp.high(noise.white(), 1800.0) * std::exp(-t / 0.06);
    v[i] = float(0.5 * tone + 0.8 * rattle);
  }
  fadeEdges(v, 0.0005, 0.02);
  return v;
}

Voice hiHat(bool open, std::uint64_t seed) {
  const double decay = open ? 0.12 : 0.03;
  // Five decay constants, 0.6 s open or 0.15 s closed, leave under 1 % of the level for the
  // closing fade to remove.
  Voice v(framesFor(decay * 5.0));
  Noise noise(seed);
  Svf hp, hp2;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const float x = hp2.high(hp.high(noise.white(), 7000.0), 7000.0);
    v[i] = x * float(std::exp(-t / decay));
  }
  fadeEdges(v, 0.0003, 0.01);
  return v;
}

Voice cymbal(double seconds, std::uint64_t seed) {
  Voice v(framesFor(seconds));
  Noise noise(seed);
  Svf hp, bp;
  // Inharmonic square partials ring under the noise: a metallic shimmer rather than hiss.
  const double partials[] = {3150.0, 4270.0, 5430.0, 6980.0, 8160.0};
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    double metal = 0.0;
    // Each partial is +1 or -1, so five of them span -5..5; the 0.2 below brings the sum back to
    // -1..1.
    for (double f : partials) metal += (std::fmod(f * t, 1.0) < 0.5 ? 1.0 : -1.0);
    const float n = hp.high(noise.white(), 5000.0);
    const float m = bp.band(float(metal * 0.2), 6000.0, 0.8);
    const double env = std::exp(-t / (seconds * 0.3));
    v[i] = float((0.7 * n + 0.5 * m) * env);
  }
  fadeEdges(v, 0.0005, 0.05);
  return v;
}

Voice riser(double seconds, std::uint64_t seed) {
  Voice v(framesFor(seconds));
  Noise noise(seed);
  Svf bp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double u = double(i) / double(v.size());
    // Equal time per octave: the sweep starts at 300 Hz and passes about 1550 Hz halfway, not the
    // 4150 Hz of a linear one.
    const double cutoff = 300.0 * std::pow(8000.0 / 300.0, u);
    v[i] = bp.band(noise.white(), cutoff, 2.0) * float(u * u);
  }
  fadeEdges(v, 0.01, 0.04);
  return v;
}

Voice bass(double hz, double hold) {
  const Adsr env{0.004, 0.15, 0.75, 0.03};
  Voice v(framesFor(env.length(hold)));
  Svf lp;
  double phase = 0.0, sub = 0.0;
  const double dt = hz * kDt;
  double cutoff = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // The cutoff is refreshed every 16 samples to save an exp per sample. Index 0 always
    // refreshes, so the initial 0.0 never reaches the filter.
    if (i % 16 == 0) cutoff = 180.0 + 1100.0 * std::exp(-t / 0.07);
    const double saw = sawWave(phase, dt);
    const double sine = std::sin(kTwoPi * sub);
    v[i] = float((lp.low(float(saw), cutoff, 1.1) * 0.7 + sine * 0.6) * env.at(t, hold));
    phase += dt;
    phase -= std::floor(phase);
    // The octave-down sine needs its own accumulator: halving the wrapped `phase` would make it
    // jump half a cycle at each wrap.
    sub += 0.5 * dt;
    sub -= std::floor(sub);
  }
  return v;
}

Voice pluck(double hz, double hold, double detuneCents) {
  const Adsr env{0.002, 0.25, 0.25, 0.08};
  Voice v(framesFor(env.length(hold)));
  Svf lp;
  // The offset start keeps the two saws from resetting together at the attack.
  double p1 = 0.0, p2 = 0.37;
  const double d1 = hz * cents(-detuneCents) * kDt, d2 = hz * cents(detuneCents) * kDt;
  double cutoff = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    if (i % 16 == 0) cutoff = 700.0 + 4200.0 * std::exp(-t / 0.09);
    const double x = 0.5 * (sawWave(p1, d1) + sawWave(p2, d2));
    v[i] = float(lp.low(float(x), cutoff, 0.9) * env.at(t, hold));
    p1 += d1;
    p1 -= std::floor(p1);
    p2 += d2;
    p2 -= std::floor(p2);
  }
  return v;
}

Voice pad(double hz, double hold, double detuneCents, std::uint64_t seed) {
  const Adsr env{0.25, 0.4, 0.8, 0.45};
  Voice v(framesFor(env.length(hold)));
  Noise noise(seed);
  Svf lp;
  double phases[3];
  double steps[3];
  const double detunes[3] = {-detuneCents, 0.0, detuneCents};
  for (int k = 0; k < 3; ++k) {
    // Moves noise from -1..1 to a phase in 0..1, so the seed decides how the three saws line up at
    // the start.
    phases[k] = 0.5 * (noise.white() + 1.0);
    steps[k] = hz * cents(detunes[k]) * kDt;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    double x = 0.0;
    for (int k = 0; k < 3; ++k) {
      x += sawWave(phases[k], steps[k]);
      phases[k] += steps[k];
      phases[k] -= std::floor(phases[k]);
    }
    v[i] = float(lp.low(float(x / 3.0), 1400.0, 0.6) * env.at(t, hold));
  }
  return v;
}

Voice lead(double hz, double hold, double detuneCents) {
  const Adsr env{0.006, 0.18, 0.65, 0.07};
  Voice v(framesFor(env.length(hold)));
  Svf lp;
  double p1 = 0.0, p2 = 0.21;
  double cutoff = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // Vibrato fades in on long notes only, so quick runs stay crisp.
    const double vib =
        1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.2) / 0.2)) * std::sin(kTwoPi * 5.5 * t);
    // Steps are recomputed per sample because vibrato moves the pitch. The sign of `detuneCents`
    // matters: positive puts the pulse flat and the saw sharp, negative swaps them, so copies at
    // -6 and 6 differ.
    const double d1 = hz * vib * cents(-detuneCents) * kDt;
    const double d2 = hz * vib * cents(detuneCents) * kDt;
    if (i % 16 == 0) cutoff = 1800.0 + 3200.0 * std::exp(-t / 0.12);
    const double x = 0.55 * pulseWave(p1, d1, 0.5) + 0.45 * sawWave(p2, d2);
    v[i] = float(lp.low(float(x), cutoff, 0.8) * env.at(t, hold));
    p1 += d1;
    p1 -= std::floor(p1);
    p2 += d2;
    p2 -= std::floor(p2);
  }
  return v;
}

Voice bell(double hz, double seconds) {
  Voice v(framesFor(seconds));
  // Partials of a small bar: bright and slightly inharmonic, higher ones die first.
  const double ratio[] = {1.0, 2.0, 3.01, 4.17};
  const double amp[] = {1.0, 0.45, 0.22, 0.12};
  const double decay[] = {0.35, 0.18, 0.1, 0.06};
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    double x = 0.0;
    for (int k = 0; k < 4; ++k) {
      // Decays scale with `seconds`; the slowest partial still holds about 6 % at the end, which
      // the closing fade removes.
      x += amp[k] * std::sin(kTwoPi * hz * ratio[k] * t) * std::exp(-t / (decay[k] * seconds));
    }
    // The amplitudes add up to 1.79, so 0.55 keeps the peak just below 1.
    v[i] = float(x * 0.55);
  }
  fadeEdges(v, 0.001, 0.02);
  return v;
}

void mixInto(std::vector<float>& left, std::vector<float>& right, long startFrame,
             const Voice& voice, float gain, float pan, bool wrap) {
  const long n = long(left.size());
  // Also guards the modulo below against division by zero. Only `left` is measured, so `right`
  // must be at least as long.
  if (n == 0) return;
  // Maps pan to 0..π/2: -1 gives gains 1 and 0, while centre gives about 0.707 on each side.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPiD / 4.0;
  const float gl = gain * float(std::cos(angle)), gr = gain * float(std::sin(angle));
  for (std::size_t i = 0; i < voice.size(); ++i) {
    long at = startFrame + long(i);
    if (wrap) {
      at %= n;
      // C++ remainders keep the sign of the dividend: with n = 100, frame -3 stays -3 and becomes
      // 97 here.
      if (at < 0) at += n;
    } else if (at < 0 || at >= n) {
      // Skips rather than stops, since a voice starting before frame 0 may still reach the bus
      // later.
      continue;
    }
    left[at] += voice[i] * gl;
    right[at] += voice[i] * gr;
  }
}

}  // namespace content::audio
