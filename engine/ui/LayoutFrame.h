#pragma once
// Where one element ended up after layout: its rect in canvas units and how those units map
// to window pixels. Layout runs in a y-up space whose origin is the window's bottom left, so
// that anchors and anchored positions read the way UI authors expect (y up); the results are
// turned into window pixels (y down) at the edges of the module.
#include <glm/glm.hpp>

#include "engine/ui/ScreenRect.h"

namespace engine::ui {

struct LayoutFrame {
  glm::vec2 origin{0.0f};     // [Units: px, y up] where the rect's (0, 0) corner lands
  glm::vec2 pxPerUnit{1.0f};  // [Units: px per canvas unit] signed: a negative scale mirrors
  glm::vec2 size{0.0f};       // [Units: canvas units] unscaled size of the rect
  glm::vec2 pivot{0.5f};      // [Units: fraction of size]
  float windowHeight = 0.0f;  // [Units: px] to flip y

  // A point of the rect in its own units (0..size, y up) to window pixels (y down).
  glm::vec2 toWindow(glm::vec2 local) const {
    const glm::vec2 up = origin + local * pxPerUnit;
    return {up.x, windowHeight - up.y};
  }
  // Window pixels back to the rect's own units; pxPerUnit must not be zero.
  glm::vec2 fromWindow(glm::vec2 window) const {
    return (glm::vec2(window.x, windowHeight - window.y) - origin) / pxPerUnit;
  }
  bool degenerate() const { return pxPerUnit.x == 0.0f || pxPerUnit.y == 0.0f; }
  bool mirroredX() const { return pxPerUnit.x < 0.0f; }
  bool mirroredY() const { return pxPerUnit.y < 0.0f; }

  ScreenRect screenRect() const {
    const glm::vec2 a = toWindow({0.0f, 0.0f});
    const glm::vec2 b = toWindow(size);
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace engine::ui
