/*
 * Holds the building blocks the HUD pieces share. The label and panel helpers both go through
 * element for their rectangle and then add one graphic to it, so placement works the same way for
 * each. A finished piece can be passed to quiet, which turns off its pointer handling.
 */
#include "content/prefabs/hud/HudKit.h"

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiRect.h"

namespace content::hud {

engine::ui::UiRect& element(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& o = r.createObject(name, &parent);
  auto& rect = o.addComponent<engine::ui::UiRect>();
  // Both anchors are one point, so the size is absolute and the position is an offset from that
  // point. The joystick, anchored at {0, 0} with a centre pivot, position 150 and size 200, spans
  // 50 to 250 on each axis.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

engine::ui::Text& label(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                        const std::string& text, float size, glm::vec2 anchor, glm::vec2 pivot,
                        glm::vec2 position, glm::vec2 box, engine::ui::TextAlign align) {
  auto& t = element(r, parent, name, anchor, pivot, position, box)
                .object()
                .addComponent<engine::ui::Text>();
  t.outlineColour = palette::kUiNavy;
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  return t;
}

std::shared_ptr<const engine::ui::Sprite> panelSprite(engine::Runtime& r) {
  return engine::ui::SpriteCache::of(r).get("Hud/Panel", [] {
    return engine::ui::SpritePainter::roundedPanel(
        64, 64, 16.0f, palette::rounded(palette::kNavy, 0.7f), engine::ui::SpritePainter::kWhite);
  });
}

engine::ui::Image& hudPanel(engine::Runtime& r, engine::SceneObject& parent, const char* name,
                            glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& back = element(r, parent, name, anchor, pivot, position, size)
                   .object()
                   .addComponent<engine::ui::Image>();
  back.sprite = panelSprite(r);
  back.type = engine::ui::ImageType::Sliced;
  back.borderScale = 0.75f;
  return back;
}

// Works on the graphics present at the time of the call, so call it after the piece's last one is
// added. Only a CanvasGroup on the piece itself is changed, not one on a child.
void quiet(engine::SceneObject& piece) {
  std::vector<engine::ui::Graphic*> graphics;
  piece.getComponentsInChildren(graphics, true);
  for (auto* g : graphics) g->pointerTarget = false;
  if (auto* group = piece.getComponent<engine::ui::CanvasGroup>()) group->blocksPointer = false;
}

}  // namespace content::hud
