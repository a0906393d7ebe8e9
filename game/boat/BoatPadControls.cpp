/*
 * Passes the pad's state to Engine, which applies the forces.
 */
#include "game/boat/BoatPadControls.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/boat/Engine.h"

namespace Skerry {

void BoatPadControls::onFixedStep() {
  const auto& input = engine::input::Input::of(runtime());
  if (!boatEngine || input.gamepadCount() == 0) return;
  const glm::vec2 stick = input.leftStick();
  // The larger value wins, not the sum: trigger 0.4 and stick 0.7 give 0.7. Only values above 0
  // are passed on, so there is no reverse.
  const float throttle =
      std::max(input.gamepadAxis(engine::input::GamepadAxis::RightTrigger), stick.y);
  if (throttle > 0.0f) boatEngine->Accelerate(throttle);
  if (stick.x != 0.0f) boatEngine->Turn(stick.x);
}

}  // namespace Skerry
