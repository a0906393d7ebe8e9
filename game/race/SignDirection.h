/*
 * Names the two turn directions; toString gives "Right" for anything but Left.
 */
#pragma once

enum class SignDirection { Left = 0, Right = 1 };

inline const char* toString(SignDirection d) {
  return d == SignDirection::Left ? "Left" : "Right";
}
