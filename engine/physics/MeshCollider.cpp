/*
 * Stores a triangle list and bakes it, scaled, into a Bullet mesh shape whenever the world asks
 * for one.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsProxies.h"

namespace engine {

void MeshCollider::setTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

void MeshCollider::buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const {
  auto mesh =
      std::make_unique<btTriangleMesh>(/*use32bitIndices=*/true, /*use4componentVertices=*/false);
  const size_t n = vertices_.size();
  // Testing i + 2 skips an incomplete last triangle: with 7 indices, triangles start at 0 and 3
  // and the seventh index is ignored.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    // Scale is baked into the vertices: a scaled mesh shape would share one scale for all.
    mesh->addTriangle(physics_detail::toBt(vertices_[a] * scale),
                      physics_detail::toBt(vertices_[b] * scale),
                      physics_detail::toBt(vertices_[c] * scale));
  }
  if (mesh->getNumTriangles() == 0) return;
  out.shape =
      std::make_unique<btBvhTriangleMeshShape>(mesh.get(), /*useQuantizedAabbCompression=*/true);
  // The shape holds a plain pointer to the mesh, so out must own both; moving the unique_ptr keeps
  // the address valid.
  out.mesh = std::move(mesh);
  out.concave = true;
}

}  // namespace engine
