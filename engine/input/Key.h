#pragma once
// Keys by their place on the keyboard (a layout-independent position), so W/A/S/D stay under
// the left hand on every layout.
#include <cstddef>
#include <string_view>

namespace engine::input {

enum class Key {
  Unknown,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
  Count,
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Short English name for messages ("A", "Left", "F11"); "Unknown" for anything else.
std::string_view keyName(Key key);

}  // namespace engine::input
