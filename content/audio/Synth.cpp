/*
 * Sizes and levels sample buffers and evaluates an envelope for one moment in time; normalise
 * depends on peak, and nothing is kept between calls.
 */
#include "content/audio/Synth.h"

#include <algorithm>

namespace content::audio {

Sound makeSound(int channels, std::size_t frames) {
  Sound s;
  s.channels = channels;
  s.samples.assign(frames * channels, 0.0f);
  return s;
}

float peak(const Sound& sound) {
  float p = 0.0f;
  for (float v : sound.samples) p = std::max(p, std::abs(v));
  return p;
}

void normalise(Sound& sound, float target) {
  const float p = peak(sound);
  if (p <= 0.0f) return;
  const float g = target / p;
  for (float& v : sound.samples) v *= g;
}

double Adsr::at(double t, double hold) const {
  if (t < 0.0) return 0.0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
    return sustain;
  };
  if (t < hold) return held(t);
  const double r = t - hold;
  // Also catches a release of 0, so the division below never sees a zero divisor.
  if (r >= release) return 0.0;
  // Linear-in-dB-ish release: quadratic fade reaches zero smoothly.
  const double f = 1.0 - r / release;
  // The fade starts from the level reached at `hold`, even mid-attack: attack 0.005 and hold
  // 0.0025 start it at 0.5.
  return held(hold) * f * f;
}

}  // namespace content::audio
