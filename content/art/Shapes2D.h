#pragma once
// Pictures painted in code (the studio's horse, the game's icon): shapes as signed
// distances in unit coordinates, edges covered over one pixel so every size is smooth.
#include <algorithm>
#include <cmath>
#include <span>

#include <glm/glm.hpp>

namespace content::shapes {

// Signed distance to a closed polygon: negative inside.
inline float polygonDistance(glm::vec2 p, std::span<const glm::vec2> v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

inline float circleDistance(glm::vec2 p, glm::vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

// Coverage of a shape edge for a distance in unit coordinates, `pixel` wide.
inline float cover(float distance, float pixel) {
  return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

// `colour` (its alpha scaled by `amount`) painted over an opaque `below`.
inline glm::vec4 over(glm::vec4 below, glm::vec4 colour, float amount) {
  return glm::mix(below, glm::vec4(glm::vec3(colour), 1.0f), amount * colour.w);
}

}  // namespace content::shapes
