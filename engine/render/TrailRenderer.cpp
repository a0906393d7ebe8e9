/*
 * Keeps a queue of timed positions plus a separate head that follows the object, and turns both
 * into ribbon geometry when asked. Each present step drops expired points and moves the head. A
 * new point is fixed only once the object has moved far enough.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"

namespace engine::render {

void TrailRenderer::onEnable() {
  // A trail re-enabled elsewhere must not draw a streak from where it was switched off.
  clear();
  hasHead_ = false;
}

void TrailRenderer::onPresent() {
  record(transform().position(), time().time);
}

void TrailRenderer::record(const glm::vec3& position, double now) {
  while (!points_.empty() && now - points_.front().birth > double(lifetime)) points_.pop_front();
  head_ = position;
  hasHead_ = emitting;
  if (!emitting) return;
  if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
    points_.push_back({position, now});
}

void TrailRenderer::buildGeometry(const glm::vec3& cameraPosition,
                                  std::vector<RibbonVertex>& vertices,
                                  std::vector<uint32_t>& indices) const {
  std::vector<glm::vec3> line;
  line.reserve(points_.size() + 1);
  for (const Point& p : points_) line.push_back(p.position);
  // The head joins only when over 0.1 mm from the last fixed point, so no zero-length segment is
  // built.
  if (hasHead_ && (line.empty() || glm::distance(line.back(), head_) > 1e-4f))
    line.push_back(head_);
  RibbonBuilder::build(line, style, cameraPosition, vertices, indices);
}

}  // namespace engine::render
