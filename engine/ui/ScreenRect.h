#pragma once
// A rectangle in window pixels, y down, (x, y) its top left corner.
#include <glm/glm.hpp>

namespace engine::ui {

struct ScreenRect {
  float x = 0.0f;       // [Units: px]
  float y = 0.0f;       // [Units: px]
  float width = 0.0f;   // [Units: px] [Limit: >= 0]
  float height = 0.0f;  // [Units: px] [Limit: >= 0]

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open on the far edges, so two rects that touch never both claim a pixel.
  bool contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

}  // namespace engine::ui
