#pragma once
// A box turned about y only: what every trigger volume on the course is.
#include <glm/vec3.hpp>

namespace content {

struct OrientedBox {
  glm::vec3 centre{0.0f};       // [Units: m]
  float yawDegrees = 0.0f;      // [Units: deg] heading of the box's +z (0 = +z, 90 = +x)
  glm::vec3 halfExtents{0.5f};  // [Units: m] across (x), up (y), along (z) [Limit: > 0]

  glm::vec3 right() const;    // the box's own +x in the world
  glm::vec3 forward() const;  // the box's own +z in the world
  glm::vec3 toLocal(const glm::vec3& p) const;
  bool contains(const glm::vec3& p) const;
};

}  // namespace content
