/*
 * Holds vertex attributes and triangle indices, and derives bounds, normals and faceted geometry
 * from them. Each setter replaces one array whole and raises the version, so arrays may disagree
 * in length while a mesh is being filled; valid() checks the finished result. The two normal
 * builders read positions through the indices without range checks, so both must be set and
 * consistent first.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine::render {

namespace {
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id_(gNextMeshId++) {}

void Mesh::setPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  bounds_ = {};
  // Starts from a real point: growing from the zero default would pull the origin into the bounds
  // of a mesh that lies away from it.
  if (!positions_.empty()) bounds_ = {positions_[0], positions_[0]};
  for (const glm::vec3& p : positions_) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  }
  changed();
}
void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  changed();
}
void Mesh::setUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  changed();
}
void Mesh::setColors(std::vector<glm::vec4> colors) {
  colors_ = std::move(colors);
  changed();
}
void Mesh::setIndices(std::vector<uint32_t> indices) {
  indices_ = std::move(indices);
  changed();
}

bool Mesh::valid() const {
  const size_t n = positions_.size();
  auto fits = [n](size_t count) { return count == 0 || count == n; };
  if (!fits(normals_.size()) || !fits(uvs_.size()) || !fits(colors_.size())) return false;
  if (indices_.size() % 3 != 0) return false;
  for (uint32_t i : indices_)
    if (i >= n) return false;
  return true;
}

void Mesh::recalculateNormals() {
  std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Left-handed world, clockwise front faces seen from outside: (b-a) x (c-a) points out.
    const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The cross product is left unnormalised: its length is twice the triangle's area, so large
    // faces weigh more in a shared vertex's sum.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    const float len = glm::length(n);
    // Unused vertices and those with only degenerate triangles have no direction to normalise, so
    // they get +y.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(normals);
  changed();
}

void Mesh::makeFlatShaded() {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;
  const size_t corners = indices_.size() - indices_.size() % 3;
  positions.reserve(corners);
  normals.reserve(corners);
  for (size_t t = 0; t < corners; t += 3) {
    const uint32_t idx[3] = {indices_[t], indices_[t + 1], indices_[t + 2]};
    glm::vec3 n = glm::cross(positions_[idx[1]] - positions_[idx[0]],
                             positions_[idx[2]] - positions_[idx[0]]);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    for (uint32_t i : idx) {
      // Corners are never shared: a quad of 4 vertices and 6 indices becomes 6 vertices indexed 0
      // to 5. The bounds still hold, since every corner copies an existing position.
      indices.push_back(uint32_t(positions.size()));
      positions.push_back(positions_[i]);
      normals.push_back(n);
      if (!uvs_.empty()) uvs.push_back(uvs_[i]);
      if (!colors_.empty()) colors.push_back(colors_[i]);
    }
  }
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  colors_ = std::move(colors);
  indices_ = std::move(indices);
  changed();
}

void Mesh::setUniformColor(const glm::vec4& color) {
  // Sized by the current positions, so call it after setPositions.
  colors_.assign(positions_.size(), color);
  changed();
}

}  // namespace engine::render
