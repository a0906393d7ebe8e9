#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }  // [Units: m, local] [Limit: >= 0]
  void setRadius(float radius);

 private:
  void buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const override;

  float radius_ = 0.5f;
};

}  // namespace engine
