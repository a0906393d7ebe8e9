#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiRect.h"
#include "game/ui/HitEffectController.h"
#include "game/ui/RiderClearance.h"

namespace content::hud {

// Over a kicked opponent: a sticker that pops up; its rect spans the screen so the picture's
// position is a screen point.
void buildHitEffect(HudBuild& b) {
  auto& r = b.runtime;
  auto& hit =
      element(r, b.canvas, "HitEffect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
  hit.getComponent<engine::ui::UiRect>()->stretchToParent();
  std::vector<std::shared_ptr<const engine::ui::Sprite>> stickers;
  for (const char* word : {"POW!", "BAM!", "BOOM!", "WHAM!"}) {
    auto sprite = engine::ui::SpriteCache::of(r).get(std::string("Hud/Sticker/") + word, [word] {
      engine::ui::StickerStyle style;
      style.fill = palette::kUiAccent;
      style.outline = palette::kUiNavy;
      return engine::ui::SpritePainter::stickerText(engine::ui::Font::defaultFont().get(), word,
                                                    72.0f, style);
    });
    if (sprite) stickers.push_back(std::move(sprite));  // none without a font
  }
  auto& picture = element(r, hit, "Picture", {0, 0}, {0.5f, 0}, {0, 0}, {220, 96});
  // One rect for every sticker: their mean size, so none is stretched by much.
  if (!stickers.empty()) {
    glm::vec2 sum(0.0f);
    for (const auto& sticker : stickers) sum += glm::vec2(sticker->width(), sticker->height());
    picture.sizeDelta = sum / float(stickers.size());
  }
  picture.object().transform().setLocalScale(glm::vec3(0.0f));
  picture.object().addComponent<engine::ui::Image>();
  hit.addComponent<UI::HitEffectController>().effectTextSprites = stickers;
  quiet(hit);
  b.hitPicture = &picture;
}

// The big type (the count-down, the messages) and the kick sticker keep off the rider (the
// craft is given once it is built).
void keepTypeOffRider(HudBuild& b) {
  b.hud.clearance = &b.canvas.addComponent<UI::RiderClearance>();
  b.hud.clearance->messages = {b.hud.countDown, b.hud.message};
  b.hud.clearance->picture = b.hitPicture;
}

}  // namespace content::hud
