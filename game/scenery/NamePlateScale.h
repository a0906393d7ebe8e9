#pragma once
// Keeps a name plate (a world canvas over a craft) readable in small windows: it shrinks with
// the window like the HUD and with distance down to the canvas's own limits, but never below
// `minPixelsPerUnit` on screen. From 1280x720 up the floor is at or under the
// canvas's own smallest size and nothing changes.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace Utilities {

class NamePlateScale : public engine::Component {
 public:
  float minPixelsPerUnit = 0.45f;  // [Units: px per canvas unit] [Limit: > 0] 20 pt text: 9 px

 protected:
  void onStart() override {
    if (auto* canvas = getComponent<engine::ui::Canvas>()) {
      _minScale = canvas->minScale;
      _maxScale = canvas->maxScale;
    }
  }
  void onLateUpdate() override {
    auto* canvas = getComponent<engine::ui::Canvas>();
    if (!canvas) return;
    const glm::ivec2 window = engine::input::Input::of(runtime()).windowSize();
    if (window.x <= 0 || window.y <= 0) return;
    const float screen = canvas->scaleFactor(glm::vec2(window));
    if (screen <= 0.0f) return;
    // The depth scale's floor that keeps the plate at the pixel floor in this window.
    const float floor = minPixelsPerUnit / screen;
    canvas->minScale = std::max(_minScale, floor);
    canvas->maxScale = std::max(_maxScale, canvas->minScale);
  }

 private:
  float _minScale = 0.45f, _maxScale = 1.0f;
};

}  // namespace Utilities
