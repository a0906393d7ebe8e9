/*
 * Turns a world point into the box's own axes, so containment needs just one comparison per half
 * extent.
 */
#include "content/course/OrientedBox.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace content {

glm::vec3 OrientedBox::forward() const {
  return engine::math::yawDirection(yawDegrees);
}

glm::vec3 OrientedBox::right() const {
  // At yaw 0 this gives heading 90, which is +x.
  return engine::math::yawDirection(yawDegrees + 90.0f);
}

glm::vec3 OrientedBox::toLocal(const glm::vec3& p) const {
  const glm::vec3 d = p - centre;
  return {glm::dot(d, right()), d.y, glm::dot(d, forward())};
}

bool OrientedBox::contains(const glm::vec3& p) const {
  const glm::vec3 l = toLocal(p);
  // A point exactly on a face counts as inside.
  return std::abs(l.x) <= halfExtents.x && std::abs(l.y) <= halfExtents.y &&
         std::abs(l.z) <= halfExtents.z;
}

}  // namespace content
