#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "game/ui/TurnSignController.h"

namespace content::hud {

// Under the centre-top messages: the turn arrow, drawn pointing right. It sits off to the right
// of child 0, so mirroring child 0 for a left turn also moves it to the left side, beside the
// craft rather than over it.
void buildTurnSign(HudBuild& b) {
  auto& r = b.runtime;
  auto& turn =
      element(r, b.canvas, "TurnSign", {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {0, 0}).object();
  turn.addComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
  const auto arrowSprite = engine::ui::SpriteCache::of(r).get("Hud/TurnArrow", [] {
    return engine::ui::SpritePainter::arrow(256, palette::kAccent, palette::kUiNavy, 10.0f);
  });
  auto& mount = element(r, turn, "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  element(r, mount, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {210, 0}, {150, 150})
      .object()
      .addComponent<engine::ui::Image>()
      .sprite = arrowSprite;
  turn.addComponent<UI::TurnSignController>();
  quiet(turn);
}

}  // namespace content::hud
