#pragma once
// Small sums on screen rects shared by the pieces that keep the HUD's big type clear.
#include <algorithm>

#include "engine/ui/ScreenRect.h"

namespace UI::screen_rects {

// True when the rects come closer than `padding` px (touching counts with a padding).
inline bool overlap(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b,
                    float padding = 0.0f) {
  return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding &&
         a.y < b.y + b.height + padding && b.y < a.y + a.height + padding;
}

// The area the two rects share, px squared.
inline float sharedArea(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

}  // namespace UI::screen_rects
