#pragma once
// Makes a UI element (a button, a badge) pulse in size a while after it becomes visible,
// to draw the eye to it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace Utilities {

class ScaleUp : public engine::Component {
 public:
  static inline const glm::vec3 ScaleUpScale{1.2f, 1.2f, 1.2f};
  static constexpr float kStartDelay = 2.3f;  // [Units: s] after each enable
  static constexpr float kPulseTime = 1.0f;   // [Units: s] one way of the pulse
  static constexpr int kPulseLoops = 100;     // each there and back

  void StartTween();
  const engine::tween::TweenHandle& scaleTween() const { return _scaleTween; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::tween::TweenHandle _scaleTween;
};

}  // namespace Utilities
