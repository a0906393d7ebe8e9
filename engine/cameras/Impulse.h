#pragma once
// One shake, as an impulse source made it: a burst of smooth noise that rises fast and
// decays to nothing over its duration, weaker with distance from where it started.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::cameras {

struct ShakeSample {
  glm::vec3 offset{0.0f};       // [Units: m, in the camera's frame]
  glm::vec3 rotation{0.0f};     // [Units: degrees] pitch, yaw, roll
  glm::vec3 worldOffset{0.0f};  // [Units: m, world] from shakes with a direction
  ShakeSample& operator+=(const ShakeSample& o) {
    offset += o.offset;
    worldOffset += o.worldOffset;
    rotation += o.rotation;
    return *this;
  }
};

struct Impulse {
  glm::vec3 origin{0.0f};                    // [Units: m, world]
  double startTime = 0.0;                    // [Units: s, game time]
  float duration = 0.4f;                     // [Units: s] [Limit: > 0]
  float strength = 1.0f;                     // [Limit: >= 0]
  glm::vec3 amplitude{0.15f, 0.15f, 0.05f};  // [Units: m per unit strength]
  float rotationAmplitude = 0.8f;            // [Units: degrees per unit strength]
  float frequency = 15.0f;                   // [Units: Hz] [Limit: > 0]
  float radius = 0.0f;                       // [Units: m] 0: felt everywhere at full strength
  uint32_t seed = 0;                         // decorrelates the axes of different shakes
  // Unit, world. Set: the view is thrown back and forth along it, as a hit from that side
  // would; zero: it jitters on the camera's own axes.
  glm::vec3 direction{0.0f};

  // 0..strength: a short rise, then a quadratic decay to 0 at the end.
  float envelope(double time) const;
  float falloff(const glm::vec3& listener) const;  // 0..1
  bool expired(double time) const { return time >= startTime + double(duration); }
  ShakeSample sample(const glm::vec3& listener, double time) const;
};

}  // namespace engine::cameras
