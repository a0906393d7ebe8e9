/*
 * Builds convex polygons on the level plane and answers containment and distance queries against
 * them. Ellipses are sampled into corners and then go through the same convexity check and winding
 * fix as corners given directly, so a non-empty footprint is stored with a negative signed area.
 * The containment test relies on that winding, and the distance query relies on the containment
 * test. Rejected corners give an empty footprint, which contains nothing and is infinitely far
 * away.
 */
#include "content/course/ConvexFootprint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace content {
namespace {

// z-up cross product of the level plane: positive when b turns counter-clockwise from a in
// the usual (x, z) plot, which is a left turn in our left-handed world seen from above.
float cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float signedArea(const std::vector<glm::vec2>& c) {
  float a = 0.0f;
  for (size_t i = 0; i < c.size(); ++i) a += cross(c[i], c[(i + 1) % c.size()]);
  return 0.5f * a;
}

// The clamp keeps the nearest point between a and b. A zero-length segment takes u = 0, which
// avoids a division by zero and measures to a.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float u = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * u));
}

}  // namespace

// Consecutive edges must all turn the same way. Near-zero turns are skipped, so extra corners
// along a straight side are accepted, while corners all on one line leave sign at 0 and fail.
bool ConvexFootprint::isConvex(const std::vector<glm::vec2>& c) {
  if (c.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const glm::vec2 e0 = c[(i + 1) % c.size()] - c[i];
    const glm::vec2 e1 = c[(i + 2) % c.size()] - c[(i + 1) % c.size()];
    const float z = cross(e0, e1);
    if (std::abs(z) < 1e-6f) continue;
    const int s = z > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

ConvexFootprint ConvexFootprint::fromCorners(std::vector<glm::vec2> corners, float height) {
  ConvexFootprint f;
  if (!isConvex(corners)) return f;
  // Clockwise seen from above is a negative area in the (x, z) plot.
  if (signedArea(corners) > 0.0f) std::reverse(corners.begin(), corners.end());
  f.corners_ = std::move(corners);
  f.height_ = height;
  return f;
}

ConvexFootprint ConvexFootprint::ellipse(glm::vec2 centre, glm::vec2 radii, float yawDegrees,
                                         float height, int corners) {
  const float yaw = yawDegrees * engine::math::kDeg2Rad;
  const glm::vec2 ax{std::cos(yaw), -std::sin(yaw)};  // the island's own +x
  const glm::vec2 az{std::sin(yaw), std::cos(yaw)};   // the island's own +z
  std::vector<glm::vec2> c;
  const int n = std::max(corners, 3);
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(n);
    c.push_back(centre + ax * (radii.x * std::cos(a)) + az * (radii.y * std::sin(a)));
  }
  return fromCorners(std::move(c), height);
}

// Mean of the corners, not weighted by area; an empty corner list gives (0, 0) instead of dividing
// by zero.
glm::vec2 ConvexFootprint::centroid() const {
  glm::vec2 s{0.0f};
  for (const glm::vec2& c : corners_) s += c;
  return corners_.empty() ? s : s / static_cast<float>(corners_.size());
}

// With the stored winding the inside lies on the non-positive side of each edge, so a point on the
// boundary counts as inside.
bool ConvexFootprint::contains(glm::vec2 p) const {
  if (empty()) return false;
  for (size_t i = 0; i < corners_.size(); ++i)
    if (cross(corners_[(i + 1) % corners_.size()] - corners_[i], p - corners_[i]) > 0.0f)
      return false;
  return true;
}

float ConvexFootprint::distanceTo(glm::vec2 p) const {
  if (empty()) return INFINITY;
  if (contains(p)) return 0.0f;
  float best = INFINITY;
  for (size_t i = 0; i < corners_.size(); ++i)
    best = std::min(best, segmentDistance(p, corners_[i], corners_[(i + 1) % corners_.size()]));
  return best;
}

std::vector<glm::vec3> ConvexFootprint::outline() const {
  std::vector<glm::vec3> out;
  out.reserve(corners_.size());
  for (const glm::vec2& c : corners_) out.push_back({c.x, 0.0f, c.y});
  return out;
}

}  // namespace content
