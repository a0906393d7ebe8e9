/*
 * Runs a small state machine: a completed hold in Idle starts Darkening, a full curtain triggers
 * the placing and then Lifting, and a clear curtain returns to Idle. The race events only gate the
 * hold, so a fade already begun finishes after the race ends.
 */
#include "game/ui/WayBack.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"

namespace UI {

void WayBack::onStart() {
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &WayBack::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &WayBack::ONRaceEnded);
  if (curtain) curtain->alpha = 0.0f;
}

void WayBack::onUpdate() {
  const float dt = time().deltaTime;
  const float step = dt / kFadeSeconds;
  switch (_phase) {
    case Phase::Darkening:
      if (curtain) curtain->alpha = std::min(1.0f, curtain->alpha + step);
      // Without a curtain the placing happens on the first Darkening frame.
      if (!curtain || curtain->alpha >= 1.0f) {
        if (placeBack) placeBack();
        ++_placed;
        _phase = Phase::Lifting;
      }
      return;
    case Phase::Lifting:
      if (curtain) curtain->alpha = std::max(0.0f, curtain->alpha - step);
      if (!curtain || curtain->alpha <= 0.0f) _phase = Phase::Idle;
      return;
    case Phase::Idle:
      break;
  }
  const auto& input = engine::input::Input::of(runtime());
  const bool held = input.key(engine::input::Key::R) ||
                    input.gamepadButton(engine::input::GamepadButton::Y);
  // Keys are read only in Idle, so a release during the fade counts only if the key is still up
  // when the fade ends.
  if (!held) _waitForRelease = false;
  _heldFor = held && _racing && !_waitForRelease ? _heldFor + dt : 0.0f;
  if (_heldFor + 1e-4f >= kHoldSeconds) {  // sixty frames of 1/60 s make a second
    _heldFor = 0.0f;
    _waitForRelease = true;  // one placing per hold
    _phase = Phase::Darkening;
  }
}

}  // namespace UI
