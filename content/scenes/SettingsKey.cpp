/*
 * Pauses the runtime and opens the shared settings panel, handing it the callback that resumes
 * play on closing.
 */
#include "content/scenes/SettingsKey.h"

#include "content/settings/SettingsService.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace content {

void SettingsKey::onUpdate() {
  const auto& input = engine::input::Input::of(runtime());
  if (!input.keyDown(engine::input::Key::S) &&
      !input.gamepadButtonDown(engine::input::GamepadButton::Y))
    return;
  auto* settings = SettingsService::of(runtime());
  // Checked before the pause, so that time does not stop without a panel whose closing restarts
  // it.
  if (!settings || settings->panelOpen()) return;
  engine::Runtime& r = runtime();
  r.setPaused(true);
  settings->openPanel(r, [&r] { r.setPaused(false); });
}

}  // namespace content
