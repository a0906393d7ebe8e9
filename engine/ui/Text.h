#pragma once
// A text label: the string laid out in the element's rect with an alignment, in the UI's
// bold type, white with a black outline by default so it reads over any picture.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Font;

enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Centre,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

class Text : public Graphic {
 public:
  Text();

  std::string text;
  std::shared_ptr<const Font> font;  // empty: Font::defaultFont()
  float fontSize = 32.0f;            // [Units: canvas units, the text's pixel height at scale 1]
  TextAlign alignment = TextAlign::Centre;
  float lineSpacing = 1.0f;  // [Limit: > 0] multiplies the font's line height
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 2.0f;  // [Units: canvas units] [Limit: >= 0; 0: none]
  glm::vec4 shadowColour{0.0f, 0.0f, 0.0f, 0.0f};        // alpha 0: no shadow
  glm::vec2 shadowOffset{2.0f, -2.0f};                   // [Units: canvas units, y up]

  void setText(std::string value) { text = std::move(value); }
  const Font* resolvedFont() const;
  // Size of the whole text in canvas units at this font size (no outline).
  glm::vec2 preferredSize() const;

  void draw(const LayoutFrame& frame, const glm::vec4& tint, UiDrawList& out) const override;
};

}  // namespace engine::ui
