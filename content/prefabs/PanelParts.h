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
#include "engine/ui/SpritePainter.h"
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

// A panel's root, kept across scenes: its own 1280x720 canvas drawn
// at `sortOrder`, over a navy backdrop at `dimAlpha` that dims the game and takes every press
// that misses the panel's buttons. Call inside a Runtime::BuildScope.
inline engine::SceneObject& menuRoot(engine::Runtime& r, const char* name, int sortOrder,
                                     float dimAlpha) {
  auto& root = r.createObject(name);
  r.keepAcrossScenes(root);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.sortOrder = sortOrder;
  root.addComponent<engine::ui::UiRect>().stretchToParent();
  const glm::vec4 navy = palette::kUiNavy;
  static std::shared_ptr<const engine::ui::Sprite> plain =
      engine::ui::SpritePainter::roundedPanel(8, 8, 0.0f, navy, navy, 0.0f);
  auto& dim = r.createObject("Backdrop", &root).addComponent<engine::ui::UiRect>();
  dim.stretchToParent();
  sliced(dim, plain).colour = {1.0f, 1.0f, 1.0f, dimAlpha};
  return root;
}

}  // namespace content::panel
