#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "game/ui/JoystickView.h"
#include "game/ui/PortraitPlacement.h"

namespace content::hud {

// Bottom left: the on-screen joystick.
void buildJoystick(HudBuild& b) {
  auto& r = b.runtime;
  auto& stick =
      element(r, b.canvas, "Joystick", {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200}).object();
  auto& ring = stick.addComponent<engine::ui::Image>();
  ring.sprite = engine::ui::SpritePainter::joystickRing(256, 14.0f);
  auto& knob = element(r, stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90})
                   .object()
                   .addComponent<engine::ui::Image>();
  knob.sprite = engine::ui::SpritePainter::joystickKnob(128, {1.0f, 1.0f, 1.0f, 0.9f},
                                                        palette::rounded(palette::kNavy, 0.8f));
  stick.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;  // until the player can steer
  stick.addComponent<engine::input::Joystick>();
  stick.addComponent<UI::JoystickView>();
  b.hud.joystick = &stick;
  // In portrait the speed bar keeps clear of the ring, whatever the HUD's size or side.
  if (auto* bar = b.canvas.findChild("SpeedBar"))
    if (auto* placement = bar->getComponent<UI::PortraitPlacement>())
      placement->clearOf = stick.getComponent<engine::ui::UiRect>();
}

}  // namespace content::hud
