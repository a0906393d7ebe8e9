/*
 * Polls for the key press each update, pausing the runtime before the settings panel opens and
 * handing the panel a callback that lifts the pause.
 */
#include "content/scenes/SettingsKey.h"

#include "content/settings/SettingsMenu.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace content {

void SettingsKey::onUpdate() {
  const auto& input = engine::input::Input::of(runtime());
  if (!input.keyDown(engine::input::Key::S) &&
      !input.gamepadButtonDown(engine::input::GamepadButton::Y))
    return;
  engine::Runtime& r = runtime();
  auto& menu = SettingsMenu::of(r);
  if (menu.isOpen(r)) return;
  r.setPaused(true);
  menu.open(r, [&r] { r.setPaused(false); });
}

}  // namespace content
