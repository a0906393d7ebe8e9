#pragma once
// Keeps the on-screen joystick's touch area on its HUD element and draws the knob where the
// stick is. Given the craft it steers, it shows only while that craft can steer (from "GO!"
// to the finish), fading in and out through the element's CanvasGroup; the stick itself
// reads its input all the time.
#include "engine/core/Component.h"

namespace Player {
class PlayerMovementAlt;
}

namespace UI {

class JoystickView : public engine::Component {
 public:
  const Player::PlayerMovementAlt* player = nullptr;  // scene value; null: always shown
  float fadeSeconds = 0.25f;                          // [Units: s] [Limit: > 0]

 protected:
  void onLateUpdate() override;

 private:
  void Fade();
};

}  // namespace UI
