#pragma once
// Keeps the on-screen joystick's touch area on its HUD element and draws the knob where the
// stick is.
#include "engine/core/Component.h"

namespace UI {

class JoystickView : public engine::Component {
 protected:
  void onLateUpdate() override;
};

}  // namespace UI
