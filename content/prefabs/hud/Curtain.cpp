#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ui/AlphaFade.h"

namespace content::hud {

// A navy curtain over the first frame that lifts in a quarter second.
void buildCurtain(HudBuild& b) {
  auto& curtain =
      element(b.runtime, b.canvas, "Curtain", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  curtain.getComponent<engine::ui::UiRect>()->stretchToParent();
  auto& curtainImage = curtain.addComponent<engine::ui::Image>();
  curtainImage.colour = palette::kNavy;
  curtainImage.pointerTarget = false;
  curtain.addComponent<Utilities::AlphaFade>();
}

}  // namespace content::hud
