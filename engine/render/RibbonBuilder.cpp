#include "engine/render/RibbonBuilder.h"

namespace engine::render {

namespace {

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void RibbonBuilder::build(const std::vector<glm::vec3>& points, const RibbonStyle& style,
                          const glm::vec3& cameraPosition, std::vector<RibbonVertex>& vertices,
                          std::vector<uint32_t>& indices) {
  const size_t n = points.size();
  if (n < 2) return;
  // Kept between calls: lines are rebuilt every frame (the wakes' hundreds of points), and a
  // fresh buffer each time would allocate per line per frame.
  thread_local std::vector<float> along;
  along.assign(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
  const float total = along.back() > 0.0f ? along.back() : 1.0f;
  const uint32_t base = uint32_t(vertices.size());
  const glm::vec3 lift(0.0f, style.lift, 0.0f);
  glm::vec3 lastSide(1, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 prev = points[i > 0 ? i - 1 : i];
    const glm::vec3 next = points[i + 1 < n ? i + 1 : i];
    glm::vec3 tangent = next - prev;
    glm::vec3 side;
    if (style.alignment == LineAlignment::FlatOnWater) {
      tangent.y = 0.0f;
      // Perpendicular in the xz plane, to the right of the direction of travel.
      side = safeNormalize(glm::vec3(tangent.z, 0.0f, -tangent.x), lastSide);
    } else {
      side = safeNormalize(glm::cross(cameraPosition - points[i], tangent), lastSide);
    }
    lastSide = side;
    const float t = along[i] / total;
    const float half = 0.5f * style.width * style.widthOverLength.evaluate(t);
    const glm::vec4 color = style.colorOverLength.evaluate(t);
    const glm::vec3 p = points[i] + lift;
    vertices.push_back({p - side * half, glm::vec2(t, 0.0f), color});
    vertices.push_back({p + side * half, glm::vec2(t, 1.0f), color});
  }
  for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
    const uint32_t a = base + 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

}  // namespace engine::render
