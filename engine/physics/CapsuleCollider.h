#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along one local axis. `height` is the whole length, caps
// included; a height below two radii gives a sphere.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float radius() const { return radius_; }  // [Units: m, local] [Limit: >= 0]
  void setRadius(float radius);
  float height() const { return height_; }  // [Units: m, local] [Limit: >= 0]
  void setHeight(float height);
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);

 private:
  void buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const override;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
