/*
 * Treats a craft as a capsule on the ground plane, a spine along its heading with a radius around
 * it, and handles the effects of a bump. footprint supplies the shape and hullOverlap compares two
 * of them through the closest points of their spines. bump starts a loss of speed and a sideways
 * drift, which speedFactor and takeDrift then let fade.
 */
#include "game/race/Hull.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"

namespace Utilities {
namespace {

// The closest points of two segments p0 + s (p1 - p0) and q0 + t (q1 - q0), s, t in 0..1.
void closestPoints(glm::vec2 p0, glm::vec2 p1, glm::vec2 q0, glm::vec2 q1, glm::vec2& onP,
                   glm::vec2& onQ) {
  // Solves for s on the endless lines, derives t, and if t leaves 0..1 clamps it and solves s
  // again. Parallel spines start from s = 0: (0,0)-(0,2) and (1,1)-(1,3) give t = -0.5, clamped to
  // 0, then s = 0.5, so the points are (0,1) and (1,1).
  const glm::vec2 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float eps = 1e-9f;
  float s = 0.0f, t = 0.0f;
  if (a <= eps && e <= eps) {
    s = t = 0.0f;
  } else if (a <= eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= eps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

}  // namespace

HullOverlap hullOverlap(const HullFootprint& a, const HullFootprint& b) {
  glm::vec2 onA, onB;
  closestPoints(a.centre - a.heading * a.halfLength, a.centre + a.heading * a.halfLength,
                b.centre - b.heading * b.halfLength, b.centre + b.heading * b.halfLength, onA, onB);
  const glm::vec2 between = onB - onA;
  const float distance = glm::length(between);
  HullOverlap out;
  // Positive when the hulls overlap, negative when apart: radii of 0.5 at distance 0.8 give 0.2.
  out.depth = a.radius + b.radius - distance;
  if (distance > 1e-6f) {
    out.normal = between / distance;
  } else {
    // Spines crossing or on one line: apart to the first hull's right, the second to its left
    // when it sits there.
    glm::vec2 right(a.heading.y, -a.heading.x);
    if (glm::dot(b.centre - a.centre, right) < 0.0f) right = -right;
    out.normal = right;
  }
  return out;
}

HullFootprint Hull::footprint() const {
  HullFootprint f;
  const glm::vec3 p = transform().position();
  const glm::vec3 forward = transform().forward();
  f.centre = {p.x, p.z};
  const glm::vec2 h(forward.x, forward.z);
  const float len = glm::length(h);
  // A craft pointing straight up or down has no ground heading, so +z stands in.
  f.heading = len > 1e-6f ? h / len : glm::vec2(0.0f, 1.0f);
  f.halfLength = halfLength;
  f.radius = radius;
  return f;
}

float Hull::speedFactor() const {
  const double since = time().time - _bumpTime;
  if (since >= kBumpRecoverTime || since < 0.0) return 1.0f;
  // The loss shrinks linearly; halfway through the recovery half of it remains.
  const float left = 1.0f - static_cast<float>(since) / kBumpRecoverTime;
  return 1.0f - (1.0f - kBumpSpeedFactor) * left;
}

void Hull::bump(glm::vec2 away) {
  _bumpTime = time().time;
  _drift = away * kBumpDriftSpeed;
}

glm::vec2 Hull::takeDrift(float dt) {
  const glm::vec2 step = _drift * dt;
  // Exponential decay fades the drift equally over a given time, whatever the step length.
  _drift *= std::exp(-kBumpDriftDecay * dt);
  if (glm::dot(_drift, _drift) < 1e-6f) _drift = glm::vec2(0.0f);
  return step;
}

}  // namespace Utilities
