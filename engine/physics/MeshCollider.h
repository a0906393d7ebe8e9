#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh in the object's local space, for static scenery (shores, islands, walls).
// On a dynamic body it is left out of the body's shape (it still reports trigger overlaps).
class MeshCollider : public Collider {
 public:
  // Three indices per triangle into `vertices`; an index out of range drops its triangle.
  void setTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  void buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const override;

  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
