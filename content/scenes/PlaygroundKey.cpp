/*
 * Checks the key and the pad button every update; either one alone asks the scene manager for
 * build index 1.
 */
#include "content/scenes/PlaygroundKey.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace content {

void PlaygroundKey::onUpdate() {
  const auto& input = engine::input::Input::of(runtime());
  if (input.keyDown(engine::input::Key::P) ||
      input.gamepadButtonDown(engine::input::GamepadButton::X))
    runtime().scenes().loadScene(kPlaygroundIndex);
}

}  // namespace content
