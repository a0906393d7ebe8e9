/*
 * Builds the count-down label, empty and fully transparent at first, and puts its controller on
 * the parent object. The label is published in the Hud, where keepTypeOffRider reads it, so this
 * piece must run earlier.
 */
#include "content/prefabs/hud/HudKit.h"

#include "engine/core/Runtime.h"
#include "game/ui/CountDownController.h"

namespace content::hud {

// Centre top: the count-down, fading to transparent between numbers.
void buildCountDown(HudBuild& b) {
  auto& r = b.runtime;
  auto& countDown =
      element(r, b.canvas, "CountDown", {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {400, 160}).object();
  auto& number =
      label(r, countDown, "Label", "", 140.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 160});
  number.colour = {1.0f, 1.0f, 1.0f, 0.0f};
  number.outlineWidth = 5.0f;
  countDown.addComponent<UI::CountDownController>();
  b.hud.countDown = &number;
}

}  // namespace content::hud
