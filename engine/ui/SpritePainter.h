#pragma once
// The UI's pictures, painted in code into RGBA sprites (we have no artist yet): rounded
// panels, bands, an arrow, faces, sticker-like effect texts and the joystick. Shapes are
// drawn from distance functions, so every edge is anti-aliased at any size.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace engine::ui {

class Font;
class Sprite;

enum class FaceExpression { Happy, Sad, Neutral, Surprised };

struct StickerStyle {
  glm::vec4 fill{1.0f};
  glm::vec4 outline{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 8.0f;  // [Units: px] [Limit: >= 0]
  glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.45f};
  glm::vec2 shadowOffset{5.0f, 6.0f};  // [Units: px, y down]
};

class SpritePainter {
 public:
  // The defaults are plain black and white: a game passes its own colours.
  static constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.7f};
  static constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 kWhite{1.0f};

  // A rounded rectangle with an edge line inside its outline; its border is set for slicing,
  // so one small panel stretches to any size. [Units: px] [Limit: radius >= 0]
  static std::unique_ptr<Sprite> roundedPanel(int width, int height, float radius,
                                              glm::vec4 fill = kShade, glm::vec4 edge = kWhite,
                                              float edgeWidth = 2.0f);
  // A horizontal strip whose ends fade out over `fade` px, behind big messages; sliced
  // horizontally. `fadeTop` and `fadeBottom` [Units: px] soften its long edges the same way
  // (sliced too, so a stretched band keeps them that wide): a dimming with no hard line.
  static std::unique_ptr<Sprite> band(int width, int height, float fade, glm::vec4 fill = kShade,
                                      float fadeTop = 0.0f, float fadeBottom = 0.0f);
  // An arrow pointing right (mirror the element for left), with an outline.
  static std::unique_ptr<Sprite> arrow(int size, glm::vec4 fill = kWhite,
                                       glm::vec4 outline = kBlack, float outlineWidth = 4.0f);
  // A round face: skin, two eyes and a mouth in ink.
  static std::unique_ptr<Sprite> face(int size, FaceExpression expression, glm::vec4 skin = kWhite,
                                      glm::vec4 ink = kBlack);
  // Text baked with a thick outline and a drop shadow ("NICE!"); nullptr without a font.
  static std::unique_ptr<Sprite> stickerText(const Font* font, std::string_view text, float px,
                                             const StickerStyle& style = {});
  // The on-screen joystick: a ring and its knob.
  static std::unique_ptr<Sprite> joystickRing(int size, float thickness,
                                              glm::vec4 colour = {1.0f, 1.0f, 1.0f, 0.6f});
  static std::unique_ptr<Sprite> joystickKnob(int size, glm::vec4 fill = {1.0f, 1.0f, 1.0f, 0.9f},
                                              glm::vec4 edge = {0.0f, 0.0f, 0.0f, 0.8f});
};

}  // namespace engine::ui
