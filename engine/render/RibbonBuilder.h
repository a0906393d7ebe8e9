#pragma once
// Turns a polyline into a strip of quads for line and trail renderers, on the CPU so that it
// is the same headless and drawn. Each point gets two vertices, half the width to each side:
// facing the camera, or lying flat in the xz plane (a line painted on water).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"

namespace engine::render {

enum class LineAlignment { View, FlatOnWater };

struct RibbonVertex {
  glm::vec3 position;
  glm::vec2 uv;  // x along the line 0..1, y across 0..1
  glm::vec4 color;
};

struct RibbonStyle {
  float width = 0.2f;  // [Units: m] [Limit: >= 0] multiplied by widthOverLength
  Curve widthOverLength;
  Gradient colorOverLength;
  LineAlignment alignment = LineAlignment::View;
  float lift = 0.0f;  // [Units: m] raised along +y (flat lines: above the water)
};

class RibbonBuilder {
 public:
  // Appends 2 vertices per point and 6 indices per segment; fewer than two points add nothing.
  static void build(const std::vector<glm::vec3>& points, const RibbonStyle& style,
                    const glm::vec3& cameraPosition, std::vector<RibbonVertex>& vertices,
                    std::vector<uint32_t>& indices);
};

}  // namespace engine::render
