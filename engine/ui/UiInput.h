#pragma once
// One frame of the input the UI reacts to. The UI system fills it from engine::input each
// frame; tests and other drivers can pass their own.
#include <glm/glm.hpp>

namespace engine::ui {

struct UiInput {
  glm::vec2 pointerPosition{0.0f};  // [Units: window px, y down] mouse or first finger
  bool pointerDown = false;         // pressed this frame
  bool pointerUp = false;           // released this frame
  bool confirm = false;             // Enter, Space or gamepad A pressed this frame
};

}  // namespace engine::ui
