#pragma once
// A craft's hull as the other craft meet it: seen from above, a capsule along the craft's
// heading (a straight middle and round ends), and what a bump left behind: a short loss of
// speed and a sideways drift away from the craft it met. HullContacts keeps hulls apart and
// writes the bump; the craft's own movement reads speedFactor().
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Utilities {

// A hull's footprint on the water plane (x, z).
struct HullFootprint {
  glm::vec2 centre{0.0f};
  glm::vec2 heading{0.0f, 1.0f};  // unit
  float halfLength = 0.8f;        // [Units: m] centre to the end of the straight middle
  float radius = 0.6f;            // [Units: m] half the beam, and of the round ends
};

struct HullOverlap {
  float depth = 0.0f;         // [Units: m] how far the hulls reach into each other (< 0: apart)
  glm::vec2 normal{1.0f, 0};  // unit, from the first hull towards the second
};

// How two footprints meet: the depth along the shortest way apart.
HullOverlap hullOverlap(const HullFootprint& a, const HullFootprint& b);

class Hull : public engine::Component {
 public:
  // Scene values. The defaults fit the jet ski: 2.8 m long, 1.2 m in the beam.
  float halfLength = 0.8f;  // [Units: m] [Limit: >= 0]
  float radius = 0.6f;      // [Units: m] [Limit: > 0]

  static constexpr float kBumpSpeedFactor = 0.85f;  // of the craft's speed just after a bump
  static constexpr float kBumpRecoverTime = 0.6f;   // [Units: s] back to full speed
  static constexpr float kBumpDriftSpeed = 1.5f;    // [Units: m/s] sideways, at the bump
  static constexpr float kBumpDriftDecay = 5.0f;    // [Units: 1/s] the drift's fall-off

  HullFootprint footprint() const;

  // The factor on the craft's forward motion: 1 clear of bumps, less just after one.
  float speedFactor() const;
  // A bump now: the speed dips and the craft drifts along `away` (unit, on the water plane).
  void bump(glm::vec2 away);
  // The drift's step for this frame [Units: m], fading as it goes.
  glm::vec2 takeDrift(float dt);

 private:
  double _bumpTime = -1e9;  // [Units: s] game time of the last bump
  glm::vec2 _drift{0.0f};   // [Units: m/s]
};

}  // namespace Utilities
