/*
 * Keeps a capsule's dimensions and builds a Bullet shape from them; each setter ends in
 * shapeChanged, so a registered collider is rebuilt at once.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsProxies.h"

namespace engine {
namespace {
constexpr float kMinRadius = 1e-4f;  // [Units: m]
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = std::max(height, 0.0f);
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  direction_ = axis;
  shapeChanged();
}

void CapsuleCollider::buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const int axis = static_cast<int>(direction_);
  // The cross-section must stay round, so the larger of the two scales across the axis wins. For Z
  // (2) the indices are 3 % 3 = 0 and 4 % 3 = 1, X and Y.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // At scale 1 the defaults give r = 0.5 and a straight part of 2 - 1 = 1.
  const float r = std::max(radius_ * across, kMinRadius);
  // The library's height is the straight part between the caps.
  const float straight = std::max(height_ * s[axis] - 2.0f * r, 0.0f);
  switch (direction_) {
    case Axis::X:
      out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
      break;
    case Axis::Y:
      out.shape = std::make_unique<btCapsuleShape>(r, straight);
      break;
    case Axis::Z:
      out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      break;
  }
}

}  // namespace engine
