#pragma once
// Triangle mesh data on the CPU: positions, normals, UVs, colours and indices. The GL backend
// uploads it lazily and again after any change (tracked by version()).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

class Mesh {
 public:
  Mesh();

  // Attributes other than positions may be empty (defaults: normal +y, uv 0, colour white)
  // or must have one entry per position.
  void setPositions(std::vector<glm::vec3> positions);
  void setNormals(std::vector<glm::vec3> normals);
  void setUvs(std::vector<glm::vec2> uvs);
  void setColors(std::vector<glm::vec4> colors);
  void setIndices(std::vector<uint32_t> indices);  // triangle list

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

  size_t vertexCount() const { return positions_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }
  Bounds bounds() const { return bounds_; }  // of the positions, kept as they are set
  // Attribute counts agree and every index names a vertex.
  bool valid() const;

  // Smooth normals from the triangles (area weighted).
  void recalculateNormals();
  // One vertex per triangle corner with the face normal: the low-poly, faceted look.
  void makeFlatShaded();
  // Applies one colour to every vertex.
  void setUniformColor(const glm::vec4& color);

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  void changed() { ++version_; }

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine::render
