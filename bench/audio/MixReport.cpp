// mix_report: what a rendered run sounds like, in figures. Reads the run's trace (for the
// race windows, from "GO!" to the player's finish) and its --audio-out mix, and optionally
// the same run rendered twice more with --music-volume 0 (effects alone) and
// --effects-volume 0 (music alone):
//
//   mix_report TRACE MIX.wav [EFFECTS.wav MUSIC.wav]
//
// It prints: every place where a sound stops dead (a sample above 0.05 in the last
// millisecond before at least 10 ms of digital silence); every quiet stretch after the first
// sound (100 ms blocks under -50 dBFS); the side signal against the mid in each race; and, with
// the two extra renders, in how many 5-second race windows the effects are louder than the
// music. Exit code 1 when a sound stops dead, the side sits more than 15 dB under the mid in
// a race, or the music is louder in half the windows or more.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::audio::AudioClip;

struct Window {
  double from = 0.0, to = 0.0;
};

// Race windows from the trace: each "ONLevelStart" to the next "ONRaceEnded".
std::vector<Window> raceWindows(const std::string& path) {
  std::vector<Window> races;
  std::ifstream in(path);
  std::string line;
  double start = -1.0;
  auto timeOf = [](const std::string& l) {
    const auto at = l.find("\"t\":");
    return at == std::string::npos ? -1.0 : std::stod(l.substr(at + 4));
  };
  while (std::getline(in, line)) {
    if (line.find("\"event\":\"ONLevelStart\"") != std::string::npos) start = timeOf(line);
    if (line.find("\"event\":\"ONRaceEnded\"") != std::string::npos && start >= 0.0) {
      races.push_back({start, timeOf(line)});
      start = -1.0;
    }
  }
  return races;
}

AudioClip load(const char* path) {
  std::string error;
  AudioClip clip = AudioClip::load(path, &error);
  if (clip.empty() || clip.channels() != 2) {
    std::cerr << "mix_report: " << (error.empty() ? std::string(path) + ": not stereo" : error)
              << "\n";
    std::exit(2);
  }
  return clip;
}

double db(double ratio) {
  return ratio > 0.0 ? 20.0 * std::log10(ratio) : -300.0;
}

// Mean square of both channels over [from, to) seconds.
double power(const AudioClip& c, double from, double to) {
  const auto& s = c.samples();
  const std::size_t a = std::size_t(std::max(0.0, from) * c.sampleRate());
  const std::size_t b = std::min(c.frames(), std::size_t(to * c.sampleRate()));
  double sum = 0.0;
  for (std::size_t f = a; f < b; ++f) sum += s[2 * f] * s[2 * f] + s[2 * f + 1] * s[2 * f + 1];
  return b > a ? sum / double(2 * (b - a)) : 0.0;
}

int deadStops(const AudioClip& c) {
  const auto& s = c.samples();
  const std::size_t rate = std::size_t(c.sampleRate());
  const std::size_t minRun = rate / 100, look = rate / 1000;
  constexpr float kSilent = 1.0f / 65536.0f;  // below one step of 16-bit PCM
  int found = 0;
  std::size_t run = 0;
  for (std::size_t f = 0; f < c.frames(); ++f) {
    const bool silent = std::abs(s[2 * f]) < kSilent && std::abs(s[2 * f + 1]) < kSilent;
    if (silent) ++run;
    if (silent && run == minRun) {
      const std::size_t start = f + 1 - run;
      float peak = 0.0f;
      for (std::size_t g = start >= look ? start - look : 0; g < start; ++g)
        peak = std::max({peak, std::abs(s[2 * g]), std::abs(s[2 * g + 1])});
      if (peak > 0.05f) {
        std::printf("  stops dead at %.3f s (peak %.3f just before)\n", double(start) / rate,
                    double(peak));
        ++found;
      }
    }
    if (!silent) run = 0;
  }
  return found;
}

void quietStretches(const AudioClip& c) {
  const double block = 0.1, end = c.duration();
  double first = -1.0;
  for (double t = 0.0; t + block <= end && first < 0.0; t += block)
    if (db(std::sqrt(power(c, t, t + block))) > -50.0) first = t;
  double from = -1.0;
  int stretches = 0;
  for (double t = std::max(first, 0.0); t + block <= end; t += block) {
    const bool quiet = db(std::sqrt(power(c, t, t + block))) < -50.0;
    if (quiet && from < 0.0) from = t;
    if (!quiet && from >= 0.0) {
      std::printf("  quiet (< -50 dBFS) %.1f-%.1f s\n", from, t);
      ++stretches;
      from = -1.0;
    }
  }
  if (from >= 0.0) std::printf("  quiet (< -50 dBFS) %.1f s to the end (%.1f s)\n", from, end);
  std::printf("  first sound at %.1f s; %d quiet stretch(es) after it\n", first, stretches);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: mix_report TRACE MIX.wav [EFFECTS.wav MUSIC.wav]\n";
    return 2;
  }
  const std::vector<Window> races = raceWindows(argv[1]);
  const AudioClip mix = load(argv[2]);
  bool ok = true;

  std::printf("%s: %.1f s, %zu race(s)\n", argv[2], mix.duration(), races.size());
  const int dead = deadStops(mix);
  std::printf("  %d sound(s) stop dead\n", dead);
  ok = ok && dead == 0;
  quietStretches(mix);

  for (const Window& w : races) {
    const auto& s = mix.samples();
    double mid = 0.0, side = 0.0, l2 = 0.0, r2 = 0.0, lr = 0.0;
    const auto a = std::size_t(w.from * mix.sampleRate());
    const auto b = std::min(mix.frames(), std::size_t(w.to * mix.sampleRate()));
    for (std::size_t f = a; f < b; ++f) {
      const double l = s[2 * f], r = s[2 * f + 1];
      mid += (l + r) * (l + r) / 4.0;
      side += (l - r) * (l - r) / 4.0;
      l2 += l * l;
      r2 += r * r;
      lr += l * r;
    }
    const double sideDb = 10.0 * std::log10(std::max(side, 1e-30) / std::max(mid, 1e-30));
    std::printf("  race %.1f-%.1f s: side %.1f dB against the mid, L/R correlation %.3f\n", w.from,
                w.to, sideDb, lr / std::sqrt(std::max(l2 * r2, 1e-30)));
    ok = ok && sideDb >= -15.0;
  }

  if (argc == 5) {
    const AudioClip effects = load(argv[3]), music = load(argv[4]);
    int windows = 0, louder = 0;
    for (const Window& w : races) {
      for (double t = w.from; t + 5.0 <= w.to; t += 5.0) {
        const double e = power(effects, t, t + 5.0), m = power(music, t, t + 5.0);
        ++windows;
        if (e > m) ++louder;
        std::printf("    %6.1f s: effects %6.1f dBFS, music %6.1f dBFS\n", t, 0.5 * db(e),
                    0.5 * db(m));
      }
    }
    std::printf("  effects louder than the music in %d of %d five-second race windows\n", louder,
                windows);
    ok = ok && 2 * louder > windows;
  }
  return ok ? 0 : 1;
}
