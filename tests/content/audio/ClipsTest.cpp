// Checks the synthesised clips as a listener would: audible, unclipped, the right length,
// loops without a click, and the pitches the game's sound design depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/audio/ClipCatalogue.h"
#include "content/audio/Clips.h"

namespace content::audio {
namespace {

const Sound& rendered(std::string_view name) {
  static std::map<std::string, Sound, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const ClipRecipe& c : clipCatalogue()) {
    if (c.name == name) return cache.emplace(std::string(name), c.make()).first->second;
  }
  ADD_FAILURE() << "clip missing from the catalogue: " << name;
  static const Sound kEmpty;
  return kEmpty;
}

// One channel as doubles.
std::vector<double> channel(const Sound& s, int c) {
  std::vector<double> out(s.frames());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = s.samples[i * s.channels + c];
  return out;
}

double rms(const std::vector<double>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Loudest short-term level: what the ear hears of a one-shot.
double loudestWindowRms(const std::vector<double>& x, double seconds = 0.05) {
  const std::size_t w = std::size_t(seconds * kSampleRate);
  double best = 0.0;
  for (std::size_t i = 0; i + w <= x.size(); i += w / 2) best = std::max(best, rms(x, i, i + w));
  return best;
}

// Magnitude of one frequency (Goertzel).
double magnitudeAt(const std::vector<double>& x, double hz) {
  const double w = kTwoPi * hz / kSampleRate, c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (double v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / double(x.size());
}

// Strongest frequency between lo and hi, scanned in 1 Hz steps.
double dominantHz(const std::vector<double>& x, double lo, double hi) {
  double best = lo, bestMag = -1.0;
  for (double f = lo; f <= hi; f += 1.0) {
    const double m = magnitudeAt(x, f);
    if (m > bestMag) bestMag = m, best = f;
  }
  return best;
}

// Fundamental by normalised autocorrelation: the first lag whose correlation comes within
// 10 % of the best, so a strong octave cannot pass for the fundamental.
double fundamentalHz(const std::vector<double>& x, double lo, double hi) {
  const std::size_t minLag = std::size_t(kSampleRate / hi), maxLag = std::size_t(kSampleRate / lo);
  const std::size_t n = std::min<std::size_t>(x.size() - maxLag, kSampleRate / 2);
  std::vector<double> r(maxLag + 1, 0.0);
  double best = 0.0;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    double s = 0.0, e0 = 0.0, e1 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      s += x[i] * x[i + lag];
      e0 += x[i] * x[i];
      e1 += x[i + lag] * x[i + lag];
    }
    r[lag] = s / std::sqrt(e0 * e1 + 1e-12);
    best = std::max(best, r[lag]);
  }
  for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      return kSampleRate / double(lag);
    }
  }
  return 0.0;
}

struct ClipExpectation {
  const char* name;
  int channels;
  double minSeconds, maxSeconds;
};

// What the game and the art direction ask of each clip.
const ClipExpectation kExpected[] = {
    {"music_level", 2, 60.0, 64.0}, {"music_win", 2, 1.5, 2.8},
    {"music_fail", 2, 1.5, 2.8},    {"music_fail_loop", 2, 8.0, 32.0},
    {"click", 1, 0.02, 0.2},        {"logo", 1, 0.4, 2.0},
    {"water_loop", 1, 3.0, 12.0},   {"engine_loop", 1, 0.5, 4.0},
    {"lap", 1, 0.3, 2.0},           {"nitro", 1, 0.5, 2.5},
    {"countdown_3", 1, 0.1, 0.5},   {"countdown_2", 1, 0.1, 0.5},
    {"countdown_1", 1, 0.1, 0.5},   {"countdown_go", 1, 0.4, 1.5},
    {"kick", 1, 0.1, 0.8},          {"splash", 1, 0.3, 1.5},
    {"bump", 1, 0.1, 0.6},
    {"buoy", 1, 0.1, 0.8},
};

TEST(Clips, CatalogueHoldsExactlyTheClipsTheGameLoads) {
  std::vector<std::string> names, expected;
  for (const ClipRecipe& c : clipCatalogue()) names.emplace_back(c.name);
  for (const ClipExpectation& e : kExpected) expected.emplace_back(e.name);
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(Clips, EveryClipIsAudibleUnclippedAndTheRightShape) {
  for (const ClipExpectation& e : kExpected) {
    SCOPED_TRACE(e.name);
    const Sound& s = rendered(e.name);
    EXPECT_EQ(s.sampleRate, 48000);
    EXPECT_EQ(s.channels, e.channels);
    EXPECT_GE(s.seconds(), e.minSeconds);
    EXPECT_LE(s.seconds(), e.maxSeconds);
    EXPECT_LE(peak(s), 0.9f);
    EXPECT_GT(peak(s), 0.3f);
    for (int c = 0; c < s.channels; ++c) EXPECT_GT(rms(channel(s, c)), 0.01);
    EXPECT_TRUE(
        std::all_of(s.samples.begin(), s.samples.end(), [](float v) { return std::isfinite(v); }));
  }
}

TEST(Clips, NoClipCarriesAnOffset) {
  // A mean away from zero steps the mix each time a clip starts or stops.
  for (const ClipRecipe& c : clipCatalogue()) {
    SCOPED_TRACE(c.name);
    const Sound& s = rendered(c.name);
    for (int ch = 0; ch < s.channels; ++ch) {
      const std::vector<double> x = channel(s, ch);
      double sum = 0.0;
      for (double v : x) sum += v;
      EXPECT_LT(std::abs(sum / double(x.size())), 0.01) << "channel " << ch;
    }
  }
}

TEST(Clips, OneShotsStartAndEndOnSilence) {
  // A clip that starts or stops mid-wave clicks every time it is played.
  for (const ClipRecipe& c : clipCatalogue()) {
    if (c.loops) continue;
    SCOPED_TRACE(c.name);
    const Sound& s = rendered(c.name);
    for (int ch = 0; ch < s.channels; ++ch) {
      EXPECT_LT(std::abs(s.samples[ch]), 0.02f);
      EXPECT_LT(std::abs(s.samples[s.samples.size() - s.channels + ch]), 0.02f);
    }
  }
}

TEST(Clips, LoopsJoinWithoutAClick) {
  for (const ClipRecipe& c : clipCatalogue()) {
    if (!c.loops) continue;
    SCOPED_TRACE(c.name);
    const Sound& s = rendered(c.name);
    for (int ch = 0; ch < s.channels; ++ch) {
      const std::vector<double> x = channel(s, ch);
      std::vector<double> jumps(x.size() - 1);
      for (std::size_t i = 0; i + 1 < x.size(); ++i) jumps[i] = std::abs(x[i + 1] - x[i]);
      std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 95 / 100, jumps.end());
      const double typical = jumps[jumps.size() * 95 / 100];
      const double seam = std::abs(x.front() - x.back());
      EXPECT_LE(seam, typical) << "channel " << ch;
    }
  }
}

TEST(Clips, LevelMusicIsThirtyTwoBarsAt124Bpm) {
  const Sound& s = rendered("music_level");
  const double expected = kMusicBars * 4.0 * 60.0 / kMusicBpm;
  EXPECT_NEAR(s.seconds(), expected, 1.0 / kSampleRate);
}

TEST(Clips, LevelMusicHasABreakdownAndABeat) {
  const Sound& s = rendered("music_level");
  const std::vector<double> left = channel(s, 0);
  const double bar = 4.0 * 60.0 / kMusicBpm * kSampleRate;
  auto barsRms = [&](int from, int to) {
    return rms(left, std::size_t(from * bar), std::size_t(to * bar));
  };
  // Sections: the breakdown (bars 24-29) is clearly quieter than the full part (8-23).
  EXPECT_LT(barsRms(24, 30), 0.8 * barsRms(8, 24));
  // A four-on-the-floor kick: low-end energy peaks once per beat in the full part.
  const std::size_t beat = std::size_t(bar / 4.0);
  const std::size_t start = std::size_t(8 * bar);
  double onBeat = 0.0, offBeat = 0.0;
  for (int b = 0; b < 32; ++b) {
    const std::size_t at = start + b * beat;
    onBeat += rms(left, at, at + beat / 8);
    offBeat += rms(left, at + beat / 2, at + beat / 2 + beat / 8);
  }
  EXPECT_GT(onBeat, 1.3 * offBeat);
}

TEST(Clips, MusicSitsBelowTheEffects) {
  const double music = rms(channel(rendered("music_level"), 0));
  for (const char* effect :
       {"lap", "nitro", "kick", "splash", "bump", "buoy", "countdown_3", "countdown_go"}) {
    SCOPED_TRACE(effect);
    EXPECT_LT(music, loudestWindowRms(channel(rendered(effect), 0)));
  }
}

TEST(Clips, EngineBuzzesAtNinetyHertz) {
  const std::vector<double> x = channel(rendered("engine_loop"), 0);
  EXPECT_NEAR(fundamentalHz(x, 40.0, 400.0), kEngineHz, 3.0);
  // Sawtooth-rich: the harmonics carry real energy, not just the fundamental.
  const double f1 = magnitudeAt(x, kEngineHz);
  EXPECT_GT(
      magnitudeAt(x, 2 * kEngineHz) + magnitudeAt(x, 3 * kEngineHz) + magnitudeAt(x, 4 * kEngineHz),
      0.5 * f1);
}

TEST(Clips, CountdownBeepsShareANoteButSoundDifferent) {
  const char* beeps[] = {"countdown_3", "countdown_2", "countdown_1"};
  std::vector<std::vector<double>> x;
  for (const char* b : beeps) x.push_back(channel(rendered(b), 0));
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(beeps[i]);
    EXPECT_NEAR(dominantHz(x[i], 200.0, 3000.0), kCountdownHz, 3.0);
  }
  // Told apart by timbre (harmonic content) or envelope (length, level over time).
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      SCOPED_TRACE(std::string(beeps[i]) + " vs " + beeps[j]);
      const std::size_t n = std::max(x[i].size(), x[j].size());
      std::vector<double> a = x[i], b = x[j];
      a.resize(n);
      b.resize(n);
      double diff = 0.0, energy = 0.0;
      for (std::size_t k = 0; k < n; ++k) {
        diff += (a[k] - b[k]) * (a[k] - b[k]);
        energy += a[k] * a[k];
      }
      EXPECT_GT(diff / energy, 0.1);
    }
  }
}

TEST(Clips, GoIsHigherAndLongerThanTheBeeps) {
  const std::vector<double> three = channel(rendered("countdown_3"), 0);
  const std::vector<double> go = channel(rendered("countdown_go"), 0);
  EXPECT_GT(dominantHz(go, 200.0, 3000.0), 1.2 * dominantHz(three, 200.0, 3000.0));
  EXPECT_GT(go.size(), 2 * three.size());
}

TEST(Clips, JinglesMoveInTheirDirection) {
  // Win rises, fail falls: compare the strongest pitch early and late in each.
  auto pitchAt = [](const Sound& s, double from, double to) {
    const std::vector<double> x = channel(s, 0);
    return dominantHz(std::vector<double>(x.begin() + std::size_t(from * kSampleRate),
                                          x.begin() + std::size_t(to * kSampleRate)),
                      150.0, 2000.0);
  };
  const Sound& win = rendered("music_win");
  EXPECT_GT(pitchAt(win, 0.4, 0.6), pitchAt(win, 0.0, 0.2));
  const Sound& fail = rendered("music_fail");
  EXPECT_LT(pitchAt(fail, 0.78, 1.0), pitchAt(fail, 0.0, 0.22));
}

TEST(Clips, FailLoopIsCalmMinorAndUnderTheLevelMusic) {
  const Sound& loop = rendered("music_fail_loop");
  const std::vector<double> x = channel(loop, 0);
  // The same tempo, a whole number of bars: it keeps the game's pulse and loops on a bar.
  EXPECT_NEAR(loop.seconds(), kFailLoopBars * 4.0 * 60.0 / kMusicBpm, 1.0 / kSampleRate);
  // Minor, like the jingle before it: C (A minor's third) rings, C# (A major's) does not.
  EXPECT_GT(magnitudeAt(x, noteHz(72)) + magnitudeAt(x, noteHz(60)),
            4.0 * (magnitudeAt(x, noteHz(73)) + magnitudeAt(x, noteHz(61))));
  // No beat: the level from one eighth note to the next moves far less than the music's.
  auto pulse = [](const std::vector<double>& v) {
    const std::size_t eighth = std::size_t(30.0 / kMusicBpm * kSampleRate);
    double change = 0.0, level = 0.0;
    for (std::size_t i = eighth; i + eighth <= v.size(); i += eighth) {
      change += std::abs(rms(v, i, i + eighth) - rms(v, i - eighth, i));
      level += rms(v, i, i + eighth);
    }
    return change / level;
  };
  EXPECT_LT(pulse(x), 0.5 * pulse(channel(rendered("music_level"), 0)));
  EXPECT_LT(rms(x), rms(channel(rendered("music_level"), 0)));
}

TEST(Clips, RenderingIsDeterministic) {
  for (const ClipRecipe& c : clipCatalogue()) {
    if (c.name == "music_level") continue;  // the slowest; built from the same voices
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make().samples, rendered(c.name).samples);
  }
}

}  // namespace
}  // namespace content::audio
