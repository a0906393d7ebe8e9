#pragma once
// A trail behind a moving object: a point is recorded whenever the object has moved
// minVertexDistance since the last one, points are dropped after `lifetime`, and the newest
// end always follows the object. Bookkeeping runs in the frame's presentation step (onPresent), with or without a GPU.
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RibbonBuilder.h"

namespace engine::render {

class Material;

class TrailRenderer : public Component {
 public:
  struct Point {
    glm::vec3 position;
    double birth;  // [Units: s] game time the point was recorded
  };

  float lifetime = 1.0f;           // [Units: s] [Limit: > 0] how long a point lives
  float minVertexDistance = 0.2f;  // [Units: m] [Limit: > 0]
  bool emitting = true;            // off: no new points, the old ones still fade out
  RibbonStyle style;               // along the trail: 0 the oldest end, 1 the object
  std::shared_ptr<Material> material;

  void clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }
  // Advances the trail to game time `now` with the object at `position` (onPresent does
  // this with the transform; tests may call it directly).
  void record(const glm::vec3& position, double now);

  void buildGeometry(const glm::vec3& cameraPosition, std::vector<RibbonVertex>& vertices,
                     std::vector<uint32_t>& indices) const;

 protected:
  void onEnable() override;
  void onPresent() override;

 private:
  std::deque<Point> points_;
  bool hasHead_ = false;  // the newest point is the moving head, not yet fixed
  glm::vec3 head_{0.0f};
};

}  // namespace engine::render
