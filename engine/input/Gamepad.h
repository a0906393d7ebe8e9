#pragma once
// Gamepad controls in the common controller layout (A at the bottom of the face buttons).
#include <cstddef>

namespace engine::input {

enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count,
};

// Sticks in -1..1 with y up (pushed forward is +1); triggers in 0..1.
enum class GamepadAxis {
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  Count,
};

inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);
inline constexpr size_t kGamepadAxisCount = static_cast<size_t>(GamepadAxis::Count);

}  // namespace engine::input
