// The level loop and the two end jingles. A major, 124 BPM.
//
// Level loop, 32 bars, I-V-vi-IV (A E F#m D) except the breakdown:
//   bars  0-7   groove: drums, bass, plucks (from bar 4), bells; no lead yet
//   bars  8-15  hook: the lead's 4-bar phrase twice, open then closed ending
//   bars 16-23  hook, varied: first pass climbs higher, second lands on the tonic
//   bars 24-31  breakdown vi-IV-I-V: pads, bells, long lead notes, no kick;
//               bars 30-31 build with a snare roll and a riser back into bar 0
// Every voice is mixed with wrap-around, so tails that run past bar 32 sound at the start:
// the file loops with no seam.
#include <array>
#include <cmath>

#include "content/audio/Clips.h"
#include "content/audio/Instruments.h"

namespace content::audio {
namespace {

constexpr double kBeat = 60.0 / kMusicBpm;
constexpr double kStep = kBeat / 4.0;  // a sixteenth
constexpr int kStepsPerBar = 16;

long frameAt(double seconds) {
  return std::lround(seconds * kSampleRate);
}
double stepTime(int bar, double step) {
  return (bar * kStepsPerBar + step) * kStep;
}

struct Chord {
  int bassRoot;                // MIDI, octave 2
  std::array<int, 3> voicing;  // MIDI, around middle C
};
constexpr Chord kI{45, {61, 64, 69}};   // A
constexpr Chord kV{40, {59, 64, 68}};   // E
constexpr Chord kVi{42, {61, 66, 69}};  // F#m
constexpr Chord kIv{38, {62, 66, 69}};  // D

const Chord& chordOfBar(int bar) {
  static const Chord* const main[4] = {&kI, &kV, &kVi, &kIv};
  static const Chord* const breakdown[4] = {&kVi, &kIv, &kI, &kV};
  return bar >= 24 ? *breakdown[bar % 4] : *main[bar % 4];
}

struct Note {
  int step;  // sixteenths from the start of the phrase
  int length;
  int midi;
};

// The hook: two bars of call...
constexpr Note kHookCall[] = {
    {0, 2, 76},  {2, 2, 76},  {4, 2, 73},  {6, 2, 76},  {8, 4, 81},  {12, 2, 80},
    {14, 2, 78}, {16, 6, 76}, {22, 2, 71}, {24, 2, 76}, {26, 2, 80}, {28, 4, 83},
};
// ...the same call a third higher, for the second half of the song...
constexpr Note kHookCallHigh[] = {
    {0, 2, 81},  {2, 2, 81},  {4, 2, 78},  {6, 2, 81},  {8, 4, 85},  {12, 2, 83},
    {14, 2, 81}, {16, 6, 80}, {22, 2, 76}, {24, 2, 80}, {26, 2, 83}, {28, 4, 88},
};
// ...a bar of answer...
constexpr Note kHookAnswer[] = {
    {32, 2, 81}, {34, 2, 81}, {36, 2, 78}, {38, 2, 81}, {40, 4, 85}, {44, 2, 83}, {46, 2, 81},
};
// ...and three endings: open (asks for more), closed (steps down), home (lands on A).
constexpr Note kEndOpen[] = {{48, 4, 78}, {52, 2, 81}, {54, 2, 78}, {56, 8, 76}};
constexpr Note kEndClosed[] = {{48, 4, 78}, {52, 2, 76}, {54, 2, 74}, {56, 8, 73}};
constexpr Note kEndHome[] = {{48, 4, 78}, {52, 2, 80}, {54, 2, 83}, {56, 8, 81}};

class Arrangement {
 public:
  explicit Arrangement(std::size_t frames)
      : dryL_(frames), dryR_(frames), duckL_(frames), duckR_(frames), duck_(frames, 1.0f) {}

  void drums();
  void bassLine();
  void chords();
  void melody();
  Sound mixdown();

 private:
  void kickAt(int bar, int step);
  template <std::size_t N>
  void phrase(int bar, const Note (&notes)[N], float gain);
  void leadNote(double start, double hold, int midi, float gain);

  void dry(double t, const Voice& v, float gain, float pan) {
    mixInto(dryL_, dryR_, frameAt(t), v, gain, pan, true);
  }
  void ducked(double t, const Voice& v, float gain, float pan) {
    mixInto(duckL_, duckR_, frameAt(t), v, gain, pan, true);
  }

  std::vector<float> dryL_, dryR_;    // drums and lead
  std::vector<float> duckL_, duckR_;  // bass and chords, pumped by the kick
  std::vector<float> duck_;           // gain curve of the pump
};

void Arrangement::kickAt(int bar, int step) {
  static const Voice kick = kickDrum();
  const double t = stepTime(bar, step);
  dry(t, kick, 0.95f, 0.0f);
  // The pump: chords and bass dip under every kick and swell back before the next beat.
  const long start = frameAt(t);
  const long n = long(duck_.size());
  const long len = frameAt(kBeat);
  for (long i = 0; i < len; ++i) {
    const double s = double(i) / kSampleRate;
    const double g = 1.0 - 0.55 * std::min(1.0, s / 0.004) * std::exp(-s / 0.11);
    float& d = duck_[(start + i) % n];
    d = std::min(d, float(g));
  }
}

void Arrangement::drums() {
  const Voice clapV = clap(21), crash = cymbal(2.2, 23);
  const Voice hatsOpen[2] = {hiHat(true, 31), hiHat(true, 32)};
  const Voice hatsClosed[4] = {hiHat(false, 33), hiHat(false, 34), hiHat(false, 35),
                               hiHat(false, 36)};
  const Voice snares[2] = {snare(41), snare(42)};

  for (int bar = 0; bar < kMusicBars; ++bar) {
    const bool breakdown = bar >= 24 && bar < 30;
    const bool full = bar >= 8 && bar < 24;
    if (!breakdown) {
      for (int beat = 0; beat < 4; ++beat) kickAt(bar, beat * 4);
    } else if (bar == 24 || bar == 28) {
      kickAt(bar, 0);
    }
    if (bar % 8 == 0) dry(stepTime(bar, 0), crash, bar == 24 ? 0.3f : 0.22f, 0.3f);
    if ((bar >= 4 && bar < 24)) {
      dry(stepTime(bar, 4), clapV, 0.5f, -0.05f);
      dry(stepTime(bar, 12), clapV, 0.5f, -0.05f);
    }
    // Off-beat open hats drive the groove; sixteenth ticks fill the full sections.
    if (!breakdown || bar >= 28) {
      for (int k = 0; k < 4; ++k) {
        dry(stepTime(bar, k * 4 + 2), hatsOpen[k % 2], bar >= 8 && bar < 24 ? 0.15f : 0.11f, 0.25f);
      }
    }
    if (full) {
      for (int s = 0; s < 16; ++s) {
        if (s % 4 == 2) continue;
        const float accent = (s % 2 == 1) ? 0.11f : 0.07f;
        dry(stepTime(bar, s), hatsClosed[(bar * 16 + s) % 4], accent, -0.3f);
      }
    }
    // The build: eighths then sixteenths, getting louder into the drop at bar 0.
    if (bar == 30) {
      for (int s = 0; s < 16; s += 2)
        dry(stepTime(bar, s), snares[s % 4 / 2], 0.18f + 0.01f * s, 0.1f);
    } else if (bar == 31) {
      for (int s = 0; s < 16; ++s) dry(stepTime(bar, s), snares[s % 2], 0.26f + 0.02f * s, 0.1f);
    }
  }
  dry(stepTime(30, 0), riser(2.0 * 4.0 * kBeat, 51), 0.35f, 0.0f);
}

void Arrangement::bassLine() {
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const int root = chordOfBar(bar).bassRoot;
    if (bar >= 24 && bar < 30) {
      ducked(stepTime(bar, 0), bass(noteHz(root - 12), 15 * kStep), 0.45f, 0.0f);
      continue;
    }
    const bool straight = bar >= 30;  // build: plain eighths
    for (int s = straight ? 0 : 2; s < 16; s += straight ? 2 : 4) {
      const int midi = (s == 14 && !straight) ? root + 12 : root;
      ducked(stepTime(bar, s), bass(noteHz(midi), 1.6 * kStep), 0.42f, 0.0f);
    }
  }
}

void Arrangement::chords() {
  // Syncopated pluck rhythm, the "summer" bounce of the groove.
  constexpr int kPluckSteps[] = {0, 3, 6, 8, 11, 14};
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const Chord& c = chordOfBar(bar);
    const bool breakdown = bar >= 24;
    // Pads: quiet under the groove, carrying the breakdown.
    const float padGain = breakdown ? 0.12f : (bar < 8 ? 0.07f : 0.05f);
    for (int k = 0; k < 3; ++k) {
      const double hz = noteHz(c.voicing[k]);
      const Voice v = pad(hz, 16 * kStep - 0.05, 10.0, 61 + bar * 3 + k);
      ducked(stepTime(bar, 0), v, padGain, float(k - 1) * 0.6f);
    }
    if (bar >= 4 && !breakdown) {
      for (int s : kPluckSteps) {
        for (int k = 0; k < 3; ++k) {
          ducked(stepTime(bar, s), pluck(noteHz(c.voicing[k] + 12), 1.5 * kStep, 9.0), 0.09f,
                 float(k - 1) * 0.5f);
        }
      }
    }
    // Bells: eighth arpeggios in the intro, sixteenths in the breakdown.
    if (bar < 8 || breakdown) {
      const int tones[4] = {c.voicing[0] + 12, c.voicing[1] + 12, c.voicing[2] + 12,
                            c.voicing[0] + 24};
      constexpr int kOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
      const int stride = breakdown ? 1 : 2;
      for (int s = 0, k = 0; s < 16; s += stride, ++k) {
        const float accent = (s % 4 == 0) ? 1.0f : 0.7f;
        dry(stepTime(bar, s), bell(noteHz(tones[kOrder[k % 8]]), 0.6), 0.09f * accent,
            (k % 2 == 0) ? -0.45f : 0.45f);
      }
    }
  }
}

void Arrangement::leadNote(double start, double hold, int midi, float gain) {
  const double hz = noteHz(midi);
  // Two slightly detuned copies left and right make the lead wide; a dotted-eighth echo
  // bounces between the sides.
  const Voice l = lead(hz, hold, -6.0), r = lead(hz, hold, 6.0);
  dry(start, l, gain, -0.8f);
  dry(start, r, gain, 0.8f);
  const Voice mid = lead(hz, hold, 0.0);
  dry(start + 3 * kStep, mid, gain * 0.32f, -0.7f);
  dry(start + 6 * kStep, mid, gain * 0.16f, 0.7f);
}

template <std::size_t N>
void Arrangement::phrase(int bar, const Note (&notes)[N], float gain) {
  for (const Note& n : notes) {
    leadNote(stepTime(bar, n.step), n.length * kStep * 0.9, n.midi, gain);
  }
}

void Arrangement::melody() {
  constexpr float kLead = 0.2f;
  // bars 8-15: call, answer, open ending; then again with the closed ending.
  for (int base : {8, 12}) {
    phrase(base, kHookCall, kLead);
    phrase(base, kHookAnswer, kLead);
  }
  phrase(8, kEndOpen, kLead);
  phrase(12, kEndClosed, kLead);
  // bars 16-23: the higher call first, then the original call landing home.
  phrase(16, kHookCallHigh, kLead);
  phrase(16, kHookAnswer, kLead);
  phrase(16, kEndOpen, kLead);
  phrase(20, kHookCall, kLead);
  phrase(20, kHookAnswer, kLead);
  phrase(20, kEndHome, kLead);
  // Breakdown: one long, soft note per bar over vi-IV-I-V, echoing the hook's peaks.
  constexpr int kLong[8] = {85, 81, 85, 83, 85, 86, 88, 83};
  for (int k = 0; k < 8; ++k) {
    leadNote(stepTime(24 + k, 0), 14 * kStep, kLong[k], 0.1f);
  }
}

Sound Arrangement::mixdown() {
  const std::size_t n = dryL_.size();
  Sound out = makeSound(2, n);
  for (std::size_t i = 0; i < n; ++i) {
    const float l = dryL_[i] + duckL_[i] * duck_[i];
    const float r = dryR_[i] + duckR_[i] * duck_[i];
    out.samples[2 * i] = softClip(l);
    out.samples[2 * i + 1] = softClip(r);
  }
  return out;
}

// Jingles: rendered straight, with a tail to silence.
Sound renderJingle(double seconds, auto&& compose) {
  const std::size_t frames = std::size_t(seconds * kSampleRate);
  std::vector<float> l(frames), r(frames);
  auto add = [&](double t, const Voice& v, float gain, float pan) {
    mixInto(l, r, frameAt(t), v, gain, pan, false);
  };
  compose(add);
  Sound s = makeSound(2, frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Last 50 ms fade out so the jingle ends on silence whatever rings on.
    const double tail = std::min(1.0, double(frames - i) / (0.05 * kSampleRate));
    s.samples[2 * i] = softClip(l[i]) * float(tail);
    s.samples[2 * i + 1] = softClip(r[i]) * float(tail);
  }
  normalise(s, 0.75f);
  return s;
}

}  // namespace

Sound musicLevel() {
  const double loopSeconds = kMusicBars * 4.0 * kBeat;
  Arrangement song(std::size_t(std::lround(loopSeconds * kSampleRate)));
  song.drums();
  song.bassLine();
  song.chords();
  song.melody();
  Sound s = song.mixdown();
  // Music sits under the effects (the game mixes them at similar source volumes), yet is
  // still heard under the engine loop, which plays all race long.
  normalise(s, 0.6f);
  return s;
}

Sound musicWin() {
  return renderJingle(2.2, [](auto add) {
    // A major arpeggio climbing two octaves, a cymbal on the top note, the chord held.
    constexpr int kUp[] = {69, 73, 76, 81, 85, 88};
    const double step = 0.1;
    for (int k = 0; k < 6; ++k) {
      const double t = k * step;
      add(t, lead(noteHz(kUp[k]), step * 0.9, 5.0), 0.3f, -0.4f + 0.16f * k);
      add(t, bell(noteHz(kUp[k] + 12), 0.5), 0.12f, 0.4f - 0.16f * k);
    }
    const double top = 6 * step;
    add(top, cymbal(1.6, 71), 0.35f, 0.2f);
    add(top, kickDrum(), 0.6f, 0.0f);
    for (int midi : {69, 73, 76, 81}) {
      add(top, pad(noteHz(midi), 1.0, 12.0, 72 + midi), 0.22f, midi % 2 ? -0.5f : 0.5f);
    }
    add(top, lead(noteHz(93), 0.9, 6.0), 0.22f, -0.3f);
    add(top, lead(noteHz(93), 0.9, -6.0), 0.22f, 0.3f);
    add(top, bass(noteHz(45), 1.0), 0.45f, 0.0f);
  });
}

Sound musicFail() {
  return renderJingle(2.3, [](auto add) {
    // A minor, falling: E D C B then a low A under a soft minor chord.
    constexpr int kDown[] = {76, 74, 72, 71};
    constexpr double kAt[] = {0.0, 0.26, 0.52, 0.78};
    for (int k = 0; k < 4; ++k) {
      add(kAt[k], lead(noteHz(kDown[k]), 0.22, 4.0), 0.28f, -0.2f);
      add(kAt[k], lead(noteHz(kDown[k] - 12), 0.22, -4.0), 0.18f, 0.2f);
    }
    const double last = 1.06;
    add(last, lead(noteHz(69), 0.8, 5.0), 0.28f, 0.0f);
    for (int midi : {57, 60, 64}) add(last, pad(noteHz(midi), 0.8, 8.0, 80 + midi), 0.25f, 0.0f);
    add(last, bass(noteHz(33), 0.9), 0.5f, 0.0f);
  });
}

Sound musicFailLoop() {
  // Calm, in the fail jingle's A minor: i-VI-III-VII then i-VI-iv-V, one chord a bar, soft
  // pads, a low held root and a slow bell figure; no drums. Mixed with wrap-around like the
  // level loop, so it runs on under the fail screen without a seam.
  struct Bar {
    int root;                    // MIDI, octave 2
    std::array<int, 3> voicing;  // MIDI, around middle C
  };
  constexpr Bar kBars[kFailLoopBars] = {
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
  };
  const double barSeconds = 4.0 * kBeat;
  const std::size_t frames = std::size_t(std::lround(kFailLoopBars * barSeconds * kSampleRate));
  std::vector<float> l(frames), r(frames);
  auto add = [&](double t, const Voice& v, float gain, float pan) {
    mixInto(l, r, frameAt(t), v, gain, pan, true);
  };
  for (int bar = 0; bar < kFailLoopBars; ++bar) {
    const Bar& b = kBars[bar];
    const double t = bar * barSeconds;
    for (int k = 0; k < 3; ++k) {
      add(t, pad(noteHz(b.voicing[k]), barSeconds - 0.1, 9.0, 90 + bar * 3 + k), 0.16f,
          float(k - 1) * 0.6f);
    }
    add(t, bass(noteHz(b.root), barSeconds - 0.2), 0.22f, 0.0f);
    // Two bell notes a bar, high chord tones, answering each other left and right.
    add(t + kBeat, bell(noteHz(b.voicing[2] + 12), 1.4), 0.1f, -0.4f);
    add(t + 2.5 * kBeat, bell(noteHz(b.voicing[1] + 12), 1.4), 0.08f, 0.4f);
  }
  Sound s = makeSound(2, frames);
  for (std::size_t i = 0; i < frames; ++i) {
    s.samples[2 * i] = softClip(l[i]);
    s.samples[2 * i + 1] = softClip(r[i]);
  }
  // The clip is made like the others; the fail screen's source plays it quietly.
  normalise(s, 0.5f);
  return s;
}

}  // namespace content::audio
