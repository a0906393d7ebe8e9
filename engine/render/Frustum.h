#pragma once
// What a camera can see, as the six planes of its view-projection's clip volume: copies of a
// mesh that lie wholly outside are left out of an instanced draw (a course's hundreds of edge
// floats, most of them behind the camera or far to one side), which changes no pixel.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::render {

struct Frustum {
  // Inward planes (a, b, c, d), normalised: a point p is inside when dot(abc, p) + d >= 0.
  std::array<glm::vec4, 6> planes{};

  // From an OpenGL clip volume (-w..w on every axis).
  static Frustum fromViewProjection(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one of the planes.
  bool mayContain(const glm::vec3& centre, float radius) const;
};

// Keeps, in order, the instance matrices whose copy of a mesh with `bounds` may show in
// `frustum` (a sphere round each copy's bounds, scaled by the matrix's largest axis).
void keepVisible(std::vector<glm::mat4>& matrices, const Bounds& bounds, const Frustum& frustum);

}  // namespace engine::render
