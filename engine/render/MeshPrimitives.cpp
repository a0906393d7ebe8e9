/*
 * Builds the box and the quad from one face generator: build() gathers the faces for a list of
 * outward normals into plain arrays, then moves them into a new Mesh. Each face has four vertices
 * of its own, so normals stay flat up to the box's edges.
 */
#include "engine/render/MeshPrimitives.h"

#include <utility>

#include "engine/render/Mesh.h"

namespace engine::render::primitives {

namespace {

// Adds the square face with outward normal n; winds it so that it faces outward.
void addFace(const glm::vec3& n, std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals,
             std::vector<glm::vec2>& uvs, std::vector<uint32_t>& indices) {
  // The helper axis must not be parallel to n, or the cross product below is zero; an n along y
  // therefore takes x.
  const glm::vec3 u = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 v = glm::cross(n, u);
  const uint32_t base = uint32_t(positions.size());
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const glm::vec2& c : corners) {
    positions.push_back(0.5f * (n + u * c.x + v * c.y));
    normals.push_back(n);
    uvs.push_back(c * 0.5f + 0.5f);
  }
  uint32_t tri[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  // In left-handed axes a cross product along n means clockwise as seen from outside.
  const glm::vec3 w =
      glm::cross(positions[base + 1] - positions[base], positions[base + 2] - positions[base]);
  if (glm::dot(w, n) < 0.0f) {
    std::swap(tri[1], tri[2]);
    std::swap(tri[4], tri[5]);
  }
  indices.insert(indices.end(), std::begin(tri), std::end(tri));
}

std::shared_ptr<Mesh> build(std::initializer_list<glm::vec3> faces) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  for (const glm::vec3& n : faces) addFace(n, positions, normals, uvs, indices);
  auto mesh = std::make_shared<Mesh>();
  mesh->setPositions(std::move(positions));
  mesh->setNormals(std::move(normals));
  mesh->setUvs(std::move(uvs));
  mesh->setIndices(std::move(indices));
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> box() {
  return build({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
}

std::shared_ptr<Mesh> quad() {
  auto mesh = build({{0, 1, 0}});
  std::vector<glm::vec3> p = mesh->positions();
  // The face comes out at y = 0.5; flattening it leaves normals and uvs matching, as the vertex
  // count stays.
  for (glm::vec3& v : p) v.y = 0.0f;
  mesh->setPositions(std::move(p));
  return mesh;
}

}  // namespace engine::render::primitives
