/*
 * Pulls six clip planes out of a matrix and tests bounding spheres against them; keepVisible gives
 * each instance matrix one such sphere and drops the matrices that fail.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
  auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  Frustum f;
  // Clip x >= -w reads dot(w + x, p) >= 0, and x <= w reads dot(w - x, p) >= 0.
  f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
  for (glm::vec4& p : f.planes) {
    const float length = glm::length(glm::vec3(p));
    // The offset is divided too, so plane results are distances that mayContain can compare with a
    // radius.
    if (length > 0.0f) p /= length;
  }
  return f;
}

bool Frustum::mayContain(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

void keepVisible(std::vector<glm::mat4>& matrices, const Bounds& bounds, const Frustum& frustum) {
  const glm::vec3 centre = bounds.center();
  const float radius = 0.5f * glm::length(bounds.size());
  const auto hidden = [&](const glm::mat4& m) {
    // Axis scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                            glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                            glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
    return !frustum.mayContain(glm::vec3(m * glm::vec4(centre, 1.0f)), radius * scale);
  };
  matrices.erase(std::remove_if(matrices.begin(), matrices.end(), hidden), matrices.end());
}

}  // namespace engine::render
