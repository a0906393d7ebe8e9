/*
 * Computes the curves statelessly; EasedRamp feeds its clock through QuadEaseOut and keeps the
 * fraction for its lerps.
 */
#include "game/core/Easings.h"

#include <algorithm>
#include <cmath>

float Easings::QuadEaseIn(float t, float b, float c, float d) {
  t /= d;
  return c * t * t + b;
}

float Easings::QuadEaseOut(float t, float b, float c, float d) {
  t /= d;
  return -c * t * (t - 2.0f) + b;
}

// Two parabolas meet at half time: with b 0, c 1, d 1, t 0.75 gives u 1.5, then 0.5, and returns
// 0.875.
float Easings::QuadEaseInOut(float t, float b, float c, float d) {
  float u = t / (d * 0.5f);
  if (u < 1.0f) return (c * 0.5f) * u * u + b;
  u -= 1.0f;
  return (c * -0.5f) * (u * (u - 2.0f) - 1.0f) + b;
}

float Easings::ExpoEaseOut(float t, float b, float c, float d) {
  // At t = d the curve would stop about c/1024 short, so the end is returned exactly.
  if (t == d) return c + b;
  return (1.0f - std::pow(2.0f, -10.0f * t / d)) * c + b;
}

bool EasedRamp::step(float frameSeconds) {
  // A zero duration ends here, before QuadEaseOut could divide by it.
  if (!(clock_ < duration_)) return false;
  const float t = static_cast<float>(clock_);
  fraction_ = std::clamp(Easings::QuadEaseOut(t, 0.0f, 1.0f, duration_), 0.0f, 1.0f);
  clock_ += frameSeconds;
  return true;
}

glm::quat EasedRamp::lerp(const glm::quat& a, const glm::quat& b) const {
  const float s = fraction_;
  glm::quat q(a.w + (b.w - a.w) * s, a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s,
              a.z + (b.z - a.z) * s);
  return glm::normalize(q);
}
