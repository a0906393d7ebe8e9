#pragma once
// A sprite (or plain colour) stretched over the element's rect: whole, sliced into nine
// patches so rounded corners keep their shape, or filled horizontally (a speed bar).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left = 0, Right = 1 };

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // empty: a plain colour rect
  ImageType type = ImageType::Simple;
  // Filled images show this part of the sprite, growing from the origin side.
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;  // [Limit: 0..1]
  // Sliced borders in canvas units per sprite pixel.
  float borderScale = 1.0f;  // [Limit: > 0]

  void setFilledHorizontal(FillOrigin origin) {
    type = ImageType::Filled;
    fillOrigin = origin;
  }
  // The sprite's own size in canvas units (0 without a sprite).
  glm::vec2 nativeSize() const;

  void draw(const LayoutFrame& frame, const glm::vec4& tint, UiDrawList& out) const override;

 private:
  void drawSliced(const LayoutFrame& frame, const glm::vec4& colour, UiDrawList& out) const;
};

}  // namespace engine::ui
