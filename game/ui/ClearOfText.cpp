/*
 * Each late update compares this object's screen rect with the letters of the texts and the areas
 * of the panels, then moves the canvas group's alpha one step. One overlap is enough to fade out;
 * hidden or not yet laid out items are passed over.
 */
#include "game/ui/ClearOfText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/ScreenRects.h"

namespace UI {

bool ClearOfText::letters(const engine::ui::Text& t, engine::ui::ScreenRect& out) {
  if (!t.object().activeInHierarchy() || t.text.empty() || t.colour.w < kSeenAlpha) return false;
  auto* rect = t.getComponent<engine::ui::UiRect>();
  if (!rect || !rect->laidOut() || rect->frame().degenerate()) return false;
  // Letters of 100 x 40 units with an outline of 2 at 1.5 px per unit cover 156 x 66 px. The
  // absolute value keeps the size positive when an axis is flipped.
  const glm::vec2 ink =
      (t.preferredSize() + glm::vec2(2.0f * t.outlineWidth)) * glm::abs(rect->frame().pxPerUnit);
  const glm::vec2 centre = rect->screenRect().centre();
  out = {centre.x - ink.x * 0.5f, centre.y - ink.y * 0.5f, ink.x, ink.y};
  return true;
}

bool ClearOfText::shown(const engine::ui::UiRect& panel, engine::ui::ScreenRect& out) {
  if (!panel.object().activeInHierarchy() || !panel.laidOut() || panel.frame().degenerate())
    return false;
  // Nested groups multiply: two at 0.2 give 0.04, below kSeenAlpha, so the panel counts as hidden.
  float alpha = 1.0f;
  for (const engine::SceneObject* o = &panel.object(); o; o = o->parent()) {
    const auto* group = o->getComponent<engine::ui::CanvasGroup>();
    if (!group) continue;
    alpha *= group->alpha;
    if (group->ignoreParentGroups) break;
  }
  if (alpha < kSeenAlpha) return false;
  out = panel.screenRect();
  return true;
}

void ClearOfText::onStart() {
  _group = getComponent<engine::ui::CanvasGroup>();
}

void ClearOfText::onLateUpdate() {
  if (!_group) return;
  auto* rect = getComponent<engine::ui::UiRect>();
  _behind = false;
  if (rect && rect->laidOut())
    for (const engine::ui::Text* text : texts) {
      engine::ui::ScreenRect ink;
      if (text && letters(*text, ink) && screen_rects::overlap(rect->screenRect(), ink, kPadding))
        _behind = true;
    }
  if (rect && rect->laidOut())
    for (const engine::ui::UiRect* panel : panels) {
      engine::ui::ScreenRect area;
      if (panel && shown(*panel, area) && screen_rects::overlap(rect->screenRect(), area, 0.0f))
        _behind = true;
    }
  // The step starts from the current alpha, so a change of direction midway does not jump. At dt =
  // 0.03 s it is 0.2.
  const float step = time().deltaTime / kFadeSeconds;
  _group->alpha = std::clamp(_group->alpha + (_behind ? -step : step), 0.0f, 1.0f);
}

}  // namespace UI
