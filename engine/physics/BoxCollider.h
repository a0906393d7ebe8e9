#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box around `center`.
class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }  // [Units: m, local] [Limit: >= 0 per axis]
  void setSize(const glm::vec3& size);

 private:
  void buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const override;

  glm::vec3 size_{1.0f};
};

}  // namespace engine
