#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsProxies.h"

namespace engine {
namespace {
constexpr float kMinHalfExtent = 1e-4f;  // [Units: m] a flat box still has some thickness
constexpr float kDefaultMargin = 0.04f;  // [Units: m] the library's usual convex margin
}  // namespace

void BoxCollider::setSize(const glm::vec3& size) {
  size_ = glm::max(size, glm::vec3(0.0f));
  shapeChanged();
}

void BoxCollider::buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const {
  const glm::vec3 half = glm::max(0.5f * size_ * glm::abs(scale), glm::vec3(kMinHalfExtent));
  auto box = std::make_unique<btBoxShape>(physics_detail::toBt(half));
  // The margin lies inside the box's extents; keep it small on thin boxes.
  box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
  out.shape = std::move(box);
}

}  // namespace engine
