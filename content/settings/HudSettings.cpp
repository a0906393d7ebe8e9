/*
 * Carries the HUD size, steering sensitivity and joystick side from the settings model to a
 * scene's canvas and joystick. onStart subscribes, and apply then touches only what the change
 * mask names; the held subscription ends with the component.
 */
#include "content/settings/HudSettings.h"

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {
namespace {

const glm::vec2 kHudReference{1280.0f, 720.0f};  // the race HUD's own reference size
// Where the joystick's ring sits, from the bottom corner on its side. [Units: canvas units]
constexpr float kJoystickInset = 150.0f;

}  // namespace

void HudSettings::onStart() {
  if (SettingsModel* model = SettingsModel::of(runtime()))
    subscription_ = model->subscribe(
        [this](const GameSettings& now, SettingsChange what) { apply(now, what); });
}

void HudSettings::apply(const GameSettings& now, SettingsChange what) {
  // A smaller reference makes the HUD larger: at hudScale 1.25 it is 1024 x 576.
  if (canvas && what.has(Setting::HudScale))
    canvas->referenceResolution = kHudReference / now.hudScale;
  if (!joystick) return;
  if (auto* stick = joystick->getComponent<engine::input::Joystick>();
      stick && what.has(Setting::Sensitivity))
    stick->setSensitivity(now.steeringSensitivity);
  if (auto* rect = joystick->getComponent<engine::ui::UiRect>(); rect && what.has(Setting::Joystick)) {
    const float side = now.joystickOnRight ? 1.0f : 0.0f;
    // The inset points inward from the chosen corner: anchor x 1 takes -150, anchor x 0 takes
    // +150.
    rect->anchorMin = rect->anchorMax = {side, 0.0f};
    rect->anchoredPosition = {now.joystickOnRight ? -kJoystickInset : kJoystickInset,
                              kJoystickInset};
  }
}

}  // namespace content
