#pragma once
// Easing curves: linear and the standard Penner set. Each maps progress t in [0, 1] to an
// eased fraction that is exactly 0 at t = 0 and exactly 1 at t = 1 (back and elastic
// overshoot in between).
#include <string_view>

namespace engine::tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// t is clamped to [0, 1].
float ease(Ease type, float t);

// "OutQuad" and so on, for level files and diagnostics; an unknown value gives "?".
std::string_view easeName(Ease type);

}  // namespace engine::tween
