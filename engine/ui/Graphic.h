#pragma once
// Something a UI element draws (an image, a text label). The layout pass hands it its frame
// and the alpha of the canvas groups above it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutFrame.h"

namespace engine::ui {

class UiDrawList;

class Graphic : public Component {
 public:
  glm::vec4 colour{1.0f};  // [Units: sRGB, straight alpha] [Limit: 0..1 each]
  // Whether the pointer hits this graphic (and the button it belongs to).
  bool pointerTarget = true;

  // `tint` multiplies colour (groups' alpha, a button's state).
  virtual void draw(const LayoutFrame& frame, const glm::vec4& tint, UiDrawList& out) const = 0;
};

}  // namespace engine::ui
