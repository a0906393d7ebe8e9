#pragma once
// The studio's horse picture: a friendly low-poly horse head, painted in code. The UI draws
// rectangles only, so the picture is painted once per degree of the swing (each frame when
// first needed) and this image shows the frame that matches its object's roll.
#include <memory>
#include <vector>

#include "engine/ui/Image.h"

namespace content {

class HorseLogoImage : public engine::ui::Image {
 public:
  static constexpr float kMaxDegrees = 16.0f;  // [Units: deg] widest roll painted
  static constexpr float kStepDegrees = 1.0f;  // [Units: deg] between painted frames

  // [Units: px] [Limit: > 0] side of each square frame.
  explicit HorseLogoImage(int size = 256);

  // The horse rolled by `degrees` (counter-clockwise on screen) about the bottom of its neck.
  static std::unique_ptr<engine::ui::Sprite> paint(int size, float degrees);
  // The frame shown for a roll (clamped to the painted range).
  const engine::ui::Sprite* frameFor(float degrees) const;

 protected:
  void onLateUpdate() override;

 private:
  size_t frameIndex(float degrees) const;
  const std::shared_ptr<const engine::ui::Sprite>& frame(size_t index) const;

  int size_;
  mutable std::vector<std::shared_ptr<const engine::ui::Sprite>> frames_;  // painted on use
};

}  // namespace content
