/*
 * Keeps a sphere's local radius and builds its collision shape from it at a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsProxies.h"

namespace engine {
namespace {
constexpr float kMinRadius = 1e-4f;  // [Units: m]
}

void SphereCollider::setRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  shapeChanged();
}

void SphereCollider::buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; a zero radius or scale gives kMinRadius.
  const float r = std::max(radius_ * std::max({s.x, s.y, s.z}), kMinRadius);
  out.shape = std::make_unique<btSphereShape>(r);
}

}  // namespace engine
