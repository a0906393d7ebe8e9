#pragma once
// Geometry measures the art tests share: enclosed volume, watertightness, painted area and a
// vertical probe.
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace art_test {

using engine::render::Mesh;

inline glm::vec3 corner(const Mesh& m, size_t t, int c) {
  return m.positions()[m.indices()[t * 3 + size_t(c)]];
}

// Positive for a closed surface whose faces point outward (front = cross(b - a, c - a)).
inline double signedVolume(const Mesh& m) {
  double v = 0.0;
  for (size_t t = 0; t < m.triangleCount(); ++t)
    v += glm::dot(glm::dvec3(corner(m, t, 0)),
                  glm::cross(glm::dvec3(corner(m, t, 1)), glm::dvec3(corner(m, t, 2))));
  return v / 6.0;
}

// Every edge, by position, is run once each way: no holes, no flipped neighbours.
inline bool watertight(const Mesh& m) {
  using Key = std::tuple<long, long, long>;
  auto key = [](const glm::vec3& p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.triangleCount(); ++t)
    for (int c = 0; c < 3; ++c) {
      const Key a = key(corner(m, t, c)), b = key(corner(m, t, (c + 1) % 3));
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  for (const auto& [edge, balance] : edges)
    if (balance != 0) return false;
  return true;
}

inline float triangleArea(const Mesh& m, size_t t) {
  return 0.5f * glm::length(glm::cross(corner(m, t, 1) - corner(m, t, 0),
                                       corner(m, t, 2) - corner(m, t, 0)));
}

// Share of the surface painted within `tolerance` of `colour` (rgb).
inline float areaShare(const Mesh& m, const glm::vec4& colour, float tolerance = 0.01f) {
  float total = 0.0f, match = 0.0f;
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    const float a = triangleArea(m, t);
    total += a;
    const glm::vec4 c = m.colors()[m.indices()[t * 3]];
    if (glm::length(glm::vec3(c - colour)) <= tolerance) match += a;
  }
  return total > 0.0f ? match / total : 0.0f;
}

// The highest upward-facing surface under (x, z), or nothing.
inline std::optional<float> topAt(const Mesh& m, float x, float z) {
  std::optional<float> best;
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    const glm::vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (n.y <= 0.0f) continue;
    // Barycentric coordinates of (x, z) in the triangle's xz shadow.
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::abs(d) < 1e-9f) continue;
    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
    const float y = u * a.y + v * b.y + (1.0f - u - v) * c.y;
    if (!best || y > *best) best = y;
  }
  return best;
}

}  // namespace art_test
