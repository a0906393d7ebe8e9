#pragma once
// Small builders for UI trees in tests.
#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace ui_test {

inline engine::SceneObject& screenCanvas(engine::Runtime& r, float match = 0.5f) {
  auto& o = r.createObject("canvas");
  auto& c = o.addComponent<engine::ui::Canvas>();
  c.referenceResolution = {1280, 720};
  c.matchWidthOrHeight = match;
  o.addComponent<engine::ui::UiRect>();
  return o;
}

inline engine::ui::UiRect& element(engine::Runtime& r, engine::SceneObject& parent,
                                   const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& o = r.createObject(name, &parent);
  auto& rect = o.addComponent<engine::ui::UiRect>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// A plain white image covering its rect, so the element catches the pointer and draws.
inline engine::ui::Image& solid(engine::ui::UiRect& rect) {
  return rect.object().addComponent<engine::ui::Image>();
}

}  // namespace ui_test
