#pragma once
// Small pieces the menu panels (pause, settings) are built of: a centred rectangle and a
// nine-sliced image on it.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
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

}  // namespace content::panel
