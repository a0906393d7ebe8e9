// One-shots and loops for the race.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/Clips.h"
#include "content/audio/Instruments.h"

namespace content::audio {
namespace {

constexpr double kDt = 1.0 / kSampleRate;
constexpr float kEffectPeak = 0.85f;
// The engine loop is dense (saturated, always on): a lower peak keeps it some 3 dB over the
// music at the sources' resting volumes rather than 10 dB, burying it.
constexpr float kEnginePeak = 0.5f;

// `drive` > 0 saturates before normalising: louder body for the same peak.
Sound monoOf(Voice v, float peakTarget, float drive = 0.0f) {
  if (drive > 0.0f) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::abs(x));
    if (p > 0.0f) {
      for (float& x : v) x = std::tanh(drive * x / p);
    }
  }
  Sound s;
  s.channels = 1;
  s.samples = std::move(v);
  normalise(s, peakTarget);
  return s;
}

// Takes a loop's mean off: a constant shift, so the loop still joins without a seam.
void removeOffset(Voice& v) {
  if (v.empty()) return;
  double sum = 0.0;
  for (float x : v) sum += x;
  const float mean = float(sum / double(v.size()));
  for (float& x : v) x -= mean;
}

Voice silence(double seconds) {
  return Voice(std::size_t(std::lround(seconds * kSampleRate)));
}

void addAt(Voice& into, double t, const Voice& v, float gain, bool wrap = false) {
  const long n = long(into.size());
  const long start = std::lround(t * kSampleRate);
  for (std::size_t i = 0; i < v.size(); ++i) {
    long at = start + long(i);
    if (wrap) {
      at %= n;
    } else if (at >= n) {
      break;
    }
    into[at] += v[i] * gain;
  }
}

// Runs a filter over a loop as if the loop had been playing forever: the first pass only
// settles the filter's state, the second is kept. The output is then exactly periodic, so the
// loop point is as smooth as any other sample.
template <class Filter>
void filterCircular(Voice& v, Filter&& f) {
  for (float x : v) f(x);
  for (float& x : v) x = f(x);
}

// A tone of fixed frequency with a fade-in and fade-out, for the count-down.
Voice tone(double hz, double seconds, std::initializer_list<double> harmonics, double attack,
           double decayTau) {
  Voice v = silence(seconds);
  const std::size_t fade = std::size_t(0.03 * kSampleRate);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    double x = 0.0;
    int k = 1;
    for (double a : harmonics) x += a * std::sin(kTwoPi * hz * k++ * t);
    double env = std::min(1.0, t / attack) * std::exp(-t / decayTau);
    const std::size_t left = v.size() - i;
    if (left < fade) env *= double(left) / double(fade);
    v[i] = float(x * env);
  }
  return v;
}

}  // namespace

Sound click() {
  Voice v = silence(0.06);
  Noise noise(101);
  Svf lp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double body = std::sin(kTwoPi * 1650.0 * t) * std::exp(-t / 0.006);
    const double tick = lp.low(noise.white(), 4000.0) * std::exp(-t / 0.0015);
    v[i] = float(std::min(1.0, t / 0.0004) * (0.8 * body + 0.5 * tick));
  }
  // Soft: a button should not outshout the race.
  return monoOf(std::move(v), 0.5f);
}

Sound logoShimmer() {
  Voice v = silence(1.3);
  // A fast sparkle of A-major bells from top to bottom of the octave, then a held glow.
  constexpr int kNotes[] = {93, 97, 100, 105, 100, 97, 93};
  for (int k = 0; k < 7; ++k) addAt(v, 0.045 * k, bell(noteHz(kNotes[k]), 0.9), 0.5f);
  Noise noise(111);
  Svf hp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double trem = 0.5 + 0.5 * std::sin(kTwoPi * 9.0 * t);
    const double glow = std::sin(kTwoPi * noteHz(105) * t) * trem * std::sin(kPiD * t / 1.3);
    v[i] += float(0.18 * glow + 0.08 * hp.high(noise.white(), 9000.0) * std::exp(-t / 0.4));
  }
  const std::size_t fade = std::size_t(0.05 * kSampleRate);
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  return monoOf(std::move(v), 0.7f);
}

Sound waterLoop() {
  constexpr double kLoop = 6.0;
  Voice wash(std::size_t(kLoop * kSampleRate)), foam(wash.size());
  Noise noise(121);
  for (float& x : wash) x = noise.white();
  for (float& x : foam) x = noise.white();
  Svf lp1, lp2, bp;
  filterCircular(wash, [&](float x) {
    const float low = lp2.low(lp1.low(x, 700.0), 700.0);
    return low + 0.6f * bp.band(x, 260.0, 1.5);
  });
  Svf hp;
  filterCircular(foam, [&](float x) { return hp.high(x, 3500.0); });
  Voice v(wash.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // Swell periods divide the loop length (6, 3 and 2 s), so they restart in phase.
    const double swell = 0.6 + 0.25 * std::sin(kTwoPi * t / kLoop) +
                         0.15 * std::sin(kTwoPi * 2.0 * t / kLoop + 1.3) +
                         0.08 * std::sin(kTwoPi * 3.0 * t / kLoop + 0.4);
    const double spray = 0.5 + 0.5 * std::sin(kTwoPi * 2.0 * t / kLoop + 2.5);
    v[i] = float(wash[i] * swell + 0.25 * foam[i] * spray * swell);
  }
  // Slaps of small waves against the hull, placed with wrap-around like the music's tails.
  constexpr double kSlaps[] = {0.55, 1.7, 2.45, 3.6, 4.8, 5.75};
  Noise slapNoise(122);
  for (double at : kSlaps) {
    Voice slap = silence(0.18);
    Svf f;
    const double centre = slapNoise.uniform(450.0f, 900.0f);
    for (std::size_t i = 0; i < slap.size(); ++i) {
      const double t = i * kDt;
      const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.035);
      const double thump = std::sin(kTwoPi * 95.0 * t) * std::exp(-t / 0.03);
      slap[i] = float((f.band(slapNoise.white(), centre, 1.2) * 2.2 + 0.5 * thump) * env);
    }
    addAt(v, at, slap, slapNoise.uniform(0.7f, 1.1f), true);
  }
  return monoOf(std::move(v), 0.8f);
}

Sound engineLoop() {
  // 2 s holds a whole number of cycles of every periodic part: the 90 Hz firing (180), the
  // second harmonic, and the 3 Hz hull wobble (6).
  constexpr double kLoop = 2.0;
  constexpr int kCycles = int(kEngineHz * kLoop);
  Voice v(std::size_t(kLoop * kSampleRate));

  // Two-stroke roughness: each firing is a little stronger or weaker than the last. The
  // pattern repeats once per loop and is interpolated smoothly around the wrap.
  Noise jitterNoise(131);
  std::array<float, kCycles> firing{};
  for (float& f : firing) f = 1.0f + 0.14f * jitterNoise.white();

  Voice exhaust(v.size());
  Noise noise(132);
  for (float& x : exhaust) x = noise.white();
  Svf nb;
  filterCircular(exhaust, [&](float x) { return nb.band(x, 1400.0, 0.9); });

  const double dt = kEngineHz * kDt;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double cycles = kEngineHz * t;
    const int c = int(cycles);
    const double frac = cycles - c;
    const double phase = frac;
    const double blend = 0.5 - 0.5 * std::cos(kPiD * frac);
    const double amp = firing[c % kCycles] * (1.0 - blend) + firing[(c + 1) % kCycles] * blend;
    const double phase2 = std::fmod(2.0 * cycles, 1.0);
    // Saw for the buzz, a narrow pulse for the exhaust bark, an octave for body.
    // The narrow pulse sits mostly low (its mean is 2w - 1): centred, so the loop carries
    // no offset that would step the mix when the engine starts.
    constexpr double kBarkWidth = 0.22;
    const double bark0 = pulseWave(phase, dt, kBarkWidth) - (2.0 * kBarkWidth - 1.0);
    const double buzz = 0.6 * sawWave(phase, dt) + 0.35 * bark0 + 0.25 * sawWave(phase2, 2.0 * dt);
    const double bark = std::exp(-phase / 0.18);  // noise puffs on each firing
    const double wobble = 1.0 + 0.06 * std::sin(kTwoPi * 3.0 * t);
    v[i] = float(std::tanh(1.6 * buzz * amp) * wobble + 0.22 * exhaust[i] * bark * amp);
  }
  Svf lp1, lp2;
  filterCircular(v, [&](float x) { return lp2.low(lp1.low(x, 3200.0, 0.8), 5000.0, 0.6); });
  removeOffset(v);  // what the saturation's asymmetry leaves
  return monoOf(std::move(v), kEnginePeak);
}

Sound lapChime() {
  Voice v = silence(1.1);
  // Two bright bells a fourth apart, E6 then A6, with a sparkle an octave up.
  addAt(v, 0.0, bell(noteHz(88), 1.0), 0.6f);
  addAt(v, 0.09, bell(noteHz(93), 1.0), 0.7f);
  addAt(v, 0.09, bell(noteHz(105), 0.5), 0.2f);
  return monoOf(std::move(v), kEffectPeak);
}

Sound nitroWhoosh() {
  constexpr double kLength = 1.2;
  Voice v = silence(kLength);
  Noise noise(141);
  Svf bp, lp;
  double phase = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double u = double(i) / double(v.size());
    const double cutoff = 250.0 * std::pow(5500.0 / 250.0, u);
    // Swells up to 70 % of the way, then rushes out.
    const double env = u < 0.7 ? std::pow(u / 0.7, 1.5) : std::pow((1.0 - u) / 0.3, 2.0);
    const double hz = 180.0 * std::pow(4.0, u);
    phase += hz * kDt;
    phase -= std::floor(phase);
    const double whine = lp.low(float(sawWave(phase, hz * kDt)), 2.0 * hz, 0.8);
    v[i] = float((bp.band(noise.white(), cutoff, 1.6) * 1.6 + 0.25 * whine) * env);
  }
  return monoOf(std::move(v), kEffectPeak);
}

Sound countdownBeep(int step) {
  // One note for all three; "3" is a pure round beep, "2" adds an octave, "1" is a brighter
  // ping that rings a little longer, so a listener hears the count getting closer.
  switch (step) {
    case 0:
      return monoOf(tone(kCountdownHz, 0.22, {1.0}, 0.004, 10.0), kEffectPeak);
    case 1:
      return monoOf(tone(kCountdownHz, 0.22, {1.0, 0.35}, 0.004, 0.25), kEffectPeak);
    default:
      return monoOf(tone(kCountdownHz, 0.28, {1.0, 0.2, 0.3}, 0.002, 0.12), kEffectPeak);
  }
}

Sound countdownGo() {
  Voice v = tone(kGoHz, 0.8, {1.0, 0.3, 0.12}, 0.004, 0.6);
  // A fifth below and a bell on top make it a chord that says "go" rather than "beep".
  addAt(v, 0.0, tone(kGoHz * 2.0 / 3.0, 0.8, {0.45}, 0.004, 0.5), 1.0f);
  addAt(v, 0.0, bell(kGoHz * 2.0, 0.6), 0.25f);
  return monoOf(std::move(v), kEffectPeak);
}

Sound kickThump() {
  Voice v = silence(0.4);
  Noise noise(151);
  Svf bp;
  double phase = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double hz = 55.0 + 170.0 * std::exp(-t / 0.025);
    phase += hz * kDt;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.12);
    const double smack = bp.band(noise.white(), 1100.0, 0.9) * std::exp(-t / 0.012);
    v[i] = float(std::min(1.0, t / 0.0006) * (std::tanh(1.8 * body) + 1.2 * smack));
  }
  const std::size_t fade = std::size_t(0.03 * kSampleRate);
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  return monoOf(std::move(v), kEffectPeak, 2.5f);
}

// A hollow float knocked aside: two low resonances, damped fast, and a wet slap.
Sound buoyKnock() {
  Voice v = silence(0.45);
  Noise noise(171);
  Svf slapBp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double hollow = 0.8 * std::sin(kTwoPi * 210.0 * t) * std::exp(-t / 0.07) +
                          0.45 * std::sin(kTwoPi * 335.0 * t) * std::exp(-t / 0.045);
    const double slap = slapBp.band(noise.white(), 1800.0, 1.2) * std::exp(-t / 0.03);
    v[i] = float(std::min(1.0, t / 0.001) * (std::tanh(1.5 * hollow) + 0.9 * slap));
  }
  const std::size_t fade = std::size_t(0.03 * kSampleRate);
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  return monoOf(std::move(v), kEffectPeak, 2.5f);
}

Sound splash() {
  Voice v = silence(0.95);
  Noise noise(161);
  Svf impactLp, sprayBp, sprayLp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    const double impact = impactLp.low(noise.white(), 2500.0) * std::exp(-t / 0.04);
    const double body =
        std::sin(kTwoPi * (70.0 + 60.0 * std::exp(-t / 0.05)) * t) * std::exp(-t / 0.08);
    // Spray falls from a hiss to a patter as the drops come down.
    const double cutoff = 600.0 + 2800.0 * std::exp(-t / 0.25);
    const double spray =
        sprayBp.band(noise.white(), cutoff, 0.8) * std::exp(-t / 0.3) * std::min(1.0, t / 0.02);
    v[i] = float(std::min(1.0, t / 0.001) * (1.2 * impact + 0.5 * body + 1.3 * spray));
  }
  // Bubbles: short rising blips, the "wet" in the splash.
  Noise bubbles(162);
  for (int k = 0; k < 14; ++k) {
    const double at = bubbles.uniform(0.06f, 0.6f);
    const double f0 = bubbles.uniform(500.0f, 1300.0f);
    const double len = bubbles.uniform(0.015f, 0.04f);
    Voice b = silence(len);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double u = double(i) / double(b.size());
      phase += f0 * (1.0 + 0.8 * u) * kDt;
      b[i] = float(std::sin(kTwoPi * phase) * std::sin(kPiD * u));
    }
    addAt(v, at, b, bubbles.uniform(0.1f, 0.25f) * float(1.0 - at));
  }
  const std::size_t fade = std::size_t(0.05 * kSampleRate);
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  return monoOf(std::move(v), kEffectPeak, 3.0f);
}

Sound hullBump() {
  Voice v = silence(0.35);
  Noise noise(171);
  Svf knockBp, slapBp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = i * kDt;
    // Hollow hulls ring low and briefly, a little higher than the kick's thump.
    const double knock = std::sin(kTwoPi * 180.0 * t) * std::exp(-t / 0.05) +
                         0.5 * std::sin(kTwoPi * 317.0 * t) * std::exp(-t / 0.03);
    const double rattle = knockBp.band(noise.white(), 650.0, 1.2) * std::exp(-t / 0.02);
    // The water squeezed out between them.
    const double slap =
        slapBp.band(noise.white(), 1800.0, 0.7) * std::exp(-t / 0.08) * std::min(1.0, t / 0.01);
    v[i] = float(std::min(1.0, t / 0.0008) * (std::tanh(1.5 * knock) + 0.8 * rattle + 0.6 * slap));
  }
  const std::size_t fade = std::size_t(0.03 * kSampleRate);
  for (std::size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  return monoOf(std::move(v), kEffectPeak, 2.5f);
}

}  // namespace content::audio
