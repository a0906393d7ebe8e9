/*
 * Evaluates one shake as a pure function of game time and listener position, so nothing has to be
 * advanced between frames. A time envelope and a distance falloff multiply into one gain, which
 * scales noise whose phases depend only on the seed and axis. With a direction set, the movement
 * goes into the world offset instead of the camera-frame one.
 */
#include "engine/cameras/Impulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::cameras {
namespace {

// Smooth noise in -1..1 from two detuned sines with phases drawn from the seed.
float wave(double t, float frequency, uint32_t seed, int axis) {
  uint32_t h = seed * 2654435761u + uint32_t(axis) * 40503u + 0x9e3779b9u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  const float phaseA = float(h & 0xffff) / 65535.0f * 2.0f * math::kPi;
  const float phaseB = float(h >> 16) / 65535.0f * 2.0f * math::kPi;
  const double w = 2.0 * double(math::kPi) * double(frequency);
  return 0.6f * float(std::sin(w * t + phaseA)) + 0.4f * float(std::sin(w * 1.73 * t + phaseB));
}

}  // namespace

float Impulse::envelope(double time) const {
  const double age = time - startTime;
  if (age < 0.0 || duration <= 0.0f || age >= double(duration)) return 0.0f;
  const float u = float(age / double(duration));
  const float rise = std::min(1.0f, float(age) / std::max(0.1f * duration, 1e-4f));
  // At age 0.1 s of 0.4 s the rise is over and u is 0.25, which leaves 0.75 squared, about 0.56 of
  // the strength.
  return strength * rise * (1.0f - u) * (1.0f - u);
}

float Impulse::falloff(const glm::vec3& listener) const {
  if (radius <= 0.0f) return 1.0f;
  return std::clamp(1.0f - glm::length(listener - origin) / radius, 0.0f, 1.0f);
}

ShakeSample Impulse::sample(const glm::vec3& listener, double time) const {
  const float k = envelope(time) * falloff(listener);
  ShakeSample s;
  if (k <= 0.0f) return s;
  const double age = time - startTime;
  const bool directed = glm::dot(direction, direction) > 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (!directed) s.offset[i] = amplitude[i] * k * wave(age, frequency, seed, i);
    // Axis indices 3 to 5 give the rotation phases of its own.
    s.rotation[i] = rotationAmplitude * k * wave(age, frequency * 0.8f, seed, i + 3);
  }
  if (directed)
    s.worldOffset = direction * (glm::length(amplitude) * k * wave(age, frequency, seed, 0));
  return s;
}

}  // namespace engine::cameras
