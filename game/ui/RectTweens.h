#pragma once
// Tweens of a UI rectangle's anchored position, tied to its object, and the focus hand-off
// for a button that slides in.
#include "engine/tween/TweenHandle.h"

namespace engine::ui {
class UiRect;
}

namespace UI {

class RectTweens {
 public:
  // [Units: canvas units, s]
  static engine::tween::TweenHandle moveAnchoredX(engine::ui::UiRect& rect, float to,
                                                  float duration);
  static engine::tween::TweenHandle moveAnchoredY(engine::ui::UiRect& rect, float to,
                                                  float duration);
  // Gives the rect's button the keyboard and gamepad focus once `entry` has finished, so
  // Enter cannot press a button that is still off screen.
  static void focusWhenArrived(engine::ui::UiRect& rect, engine::tween::TweenHandle& entry);
};

}  // namespace UI
