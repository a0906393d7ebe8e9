/*
 * Hands the points to RibbonBuilder, repeating the first one at the end when the line is closed.
 */
#include "engine/render/LineRenderer.h"

namespace engine::render {

void LineRenderer::buildGeometry(const glm::vec3& cameraPosition,
                                 std::vector<RibbonVertex>& vertices,
                                 std::vector<uint32_t>& indices) const {
  // With two points, closing would only retrace the same segment.
  if (loop && points.size() > 2) {
    std::vector<glm::vec3> closed = points;
    closed.push_back(points.front());
    RibbonBuilder::build(closed, style, cameraPosition, vertices, indices);
  } else {
    RibbonBuilder::build(points, style, cameraPosition, vertices, indices);
  }
}

}  // namespace engine::render
