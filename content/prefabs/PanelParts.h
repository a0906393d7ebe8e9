#pragma once
// Small pieces the menu panels (pause, settings) are built of: the panel's own canvas over a
// dimmed game, a centred rectangle, a nine-sliced image on it, a button's tints.
#include <memory>

#include <glm/glm.hpp>

#include "content/art/Palette.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content::panel {

// A child rectangle anchored and pivoted at its parent's centre.
inline engine::ui::UiRect& element(engine::Runtime& r, engine::SceneObject& parent,
                                   const char* name, glm::vec2 position, glm::vec2 size) {
  auto& rect = r.createObject(name, &parent).addComponent<engine::ui::UiRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

inline engine::ui::Image& sliced(engine::ui::UiRect& rect,
                                 std::shared_ptr<const engine::ui::Sprite> sprite) {
  auto& image = rect.object().addComponent<engine::ui::Image>();
  image.sprite = std::move(sprite);
  image.type = engine::ui::ImageType::Sliced;
  return image;
}

// The focused button stands out brighter than the others.
inline engine::ui::Button& pressable(engine::ui::UiRect& rect) {
  auto& b = rect.object().addComponent<engine::ui::Button>();
  b.focusedTint = {1.0f, 0.93f, 0.8f, 1.0f};
  b.normalTint = {0.86f, 0.86f, 0.86f, 1.0f};
  return b;
}

// A panel's root, kept across scenes (unless `keep` is off: a panel of one scene's own): its
// own 1280x720 canvas drawn at `sortOrder`, over a navy backdrop at `dimAlpha` that dims the
// game and takes every press that misses the panel's buttons. Call inside a
// Runtime::BuildScope.
inline engine::SceneObject& menuRoot(engine::Runtime& r, const char* name, int sortOrder,
                                     float dimAlpha, bool keep = true) {
  auto& root = r.createObject(name);
  if (keep) r.keepAcrossScenes(root);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.sortOrder = sortOrder;
  root.addComponent<engine::ui::UiRect>().stretchToParent();
  const glm::vec4 navy = palette::kUiNavy;
  const auto plain = engine::ui::SpriteCache::of(r).get("Menu/Backdrop", [navy] {
    return engine::ui::SpritePainter::roundedPanel(8, 8, 0.0f, navy, navy, 0.0f);
  });
  auto& dim = r.createObject("Backdrop", &root).addComponent<engine::ui::UiRect>();
  dim.stretchToParent();
  sliced(dim, plain).colour = {1.0f, 1.0f, 1.0f, dimAlpha};
  return root;
}

// A line of menu type, white with the navy outline, centred in `box`; it takes no presses.
inline engine::ui::Text& label(engine::Runtime& r, engine::SceneObject& parent, const char* text,
                               float size, glm::vec2 position, glm::vec2 box) {
  auto& t = element(r, parent, "Label", position, box).object().addComponent<engine::ui::Text>();
  t.outlineColour = palette::kUiNavy;
  t.text = text;
  t.fontSize = size;
  t.outlineWidth = size * 0.085f;
  t.pointerTarget = false;
  return t;
}

// A menu's button: the accent panel with its text in 36-unit menu type.
inline engine::ui::Button& button(engine::Runtime& r, engine::SceneObject& parent,
                                  const char* name, const char* text, glm::vec2 position,
                                  glm::vec2 size) {
  const auto sprite = engine::ui::SpriteCache::of(r).get("Menu/Button", [] {
    return engine::ui::SpritePainter::roundedPanel(96, 96, 36.0f, palette::kUiAccent,
                                                   engine::ui::SpritePainter::kWhite, 4.0f);
  });
  auto& rect = element(r, parent, name, position, size);
  sliced(rect, sprite);
  auto& b = pressable(rect);
  label(r, rect.object(), text, 36.0f, {0.0f, 2.0f}, size - glm::vec2(20.0f, 8.0f));
  return b;
}

}  // namespace content::panel
