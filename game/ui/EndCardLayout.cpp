#include "game/ui/EndCardLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Easings.h"

namespace UI {

EndCardLayout::Fit EndCardLayout::fit(glm::vec2 canvas, glm::vec2 standings, glm::vec2 card,
                                      float keepTop, float keepBottom) {
  Fit out;
  const float across = standings.x + card.x;
  const float freeWidth = canvas.x - 2.0f * kMargin - kGap;
  const float freeHeight = canvas.y - std::max(keepTop, kMargin) - std::max(keepBottom, kMargin);
  float scale = 1.0f;
  // With a canvas 800 wide, standings 460 and card 540, this gives (800 - 32 - 24) / 1000 = 0.744.
  // The pair then starts at -384, exactly one margin inside the left edge at -400.
  if (across > 0.0f) scale = std::min(scale, freeWidth / across);
  if (standings.y > 0.0f) scale = std::min(scale, freeHeight / standings.y);
  // The lower bound matters on a canvas smaller than its margins: a negative free size would
  // otherwise mirror the pair.
  out.scale = std::clamp(scale, 0.0f, 1.0f);
  const float left = -(across * out.scale + kGap) * 0.5f;
  out.standings.x = left + standings.x * out.scale * 0.5f;
  out.cardX = left + standings.x * out.scale + kGap + card.x * out.scale * 0.5f;
  // Midway between what the screen keeps at the top and at the bottom.
  out.standings.y = (std::max(keepBottom, kMargin) - std::max(keepTop, kMargin)) * 0.5f;
  return out;
}

void EndCardLayout::onStart() {
  if (standingsDim) _dimAlpha = standingsDim->colour.w;
  _anchorY.clear();
  for (const engine::ui::UiRect* rect : card) _anchorY.push_back(rect ? rect->anchorMin.y : 0.0f);
}

bool EndCardLayout::shown() const {
  // The screen's first element comes up first when it shows and stays up.
  const engine::SceneObject* first = object().child(0);
  return first && first->activeInHierarchy();
}

// Down by `drop` with the elements anchored at the top; one that would then run off the bottom
// shrinks under its top instead, to stay whole on the canvas.
void EndCardLayout::keepMiddleUnderTop(engine::ui::UiRect& rect, const engine::ui::UiRect& canvas,
                                       float drop, float scale) {
  const auto* parent =
      rect.object().parent() ? rect.object().parent()->getComponent<engine::ui::UiRect>() : nullptr;
  if (!parent || !parent->laidOut() || !canvas.laidOut()) return;
  const float height = parent->rectSize().y;
  const float pxPerUnit = std::abs(canvas.frame().pxPerUnit.y);
  if (height <= 0.0f || pxPerUnit <= 0.0f) return;
  const auto screen = canvas.screenRect();
  const auto under = parent->screenRect();  // y down
  const float parentBottom = (screen.y + screen.height - (under.y + under.height)) / pxPerUnit;
  // The element's centre over the canvas's bottom edge, for an anchor height and a scale.
  const float size = rect.sizeDelta.y;
  auto centre = [&](float anchor, float s) {
    return parentBottom + anchor * height + rect.anchoredPosition.y + (0.5f - rect.pivot.y) * size * s;
  };
  float anchor = 0.5f - drop / height;
  const float top = centre(anchor, scale) + size * scale * 0.5f;
  if (size > 0.0f && top - size * scale < kMargin) {
    scale = std::max(0.0f, (top - kMargin) / size);
    const float wanted = kMargin + size * scale * 0.5f;
    anchor += (wanted - centre(anchor, scale)) / height;
  }
  rect.anchorMin.y = rect.anchorMax.y = anchor;
  rect.scale = glm::vec2(scale);
}

void EndCardLayout::onLateUpdate() {
  if (!standings || !shown()) return;  // alone, the card keeps the middle
  auto* canvasRect = object().parent() ? object().parent()->getComponent<engine::ui::UiRect>()
                                       : nullptr;
  if (!canvasRect || !canvasRect->laidOut()) return;
  const glm::vec2 canvas = canvasRect->rectSize();
  if (canvas.x <= 0.0f || canvas.y <= 0.0f) return;

  _progress = std::min(1.0f, _progress + time().deltaTime / kMoveSeconds);
  const float eased = Easings::QuadEaseOut(_progress, 0.0f, 1.0f, 1.0f);
  const Fit f = fit(canvas, standings->sizeDelta, {cardWidth, 0.0f}, keepTop, keepBottom);

  // What a shorter canvas takes from the middle's distance to the top.
  const float drop = std::max(0.0f, designHeight - canvas.y) * 0.5f;
  for (size_t i = 0; i < card.size() && i < _anchorY.size(); ++i) {
    engine::ui::UiRect* rect = card[i];
    if (!rect) continue;
    const float x = 0.5f + f.cardX / canvas.x;
    rect->anchorMin.x = rect->anchorMax.x = x;
    rect->scale = glm::vec2(f.scale);
    if (_anchorY[i] == 0.5f) keepMiddleUnderTop(*rect, *canvasRect, drop, f.scale);
  }
  standings->anchorMin = standings->anchorMax = glm::vec2(0.5f) + f.standings / canvas * eased;
  standings->scale = glm::vec2(1.0f + (f.scale - 1.0f) * eased);
  if (standingsDim) standingsDim->colour.w = _dimAlpha * (1.0f - eased);
}

}  // namespace UI
