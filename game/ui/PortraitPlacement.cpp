#include "game/ui/PortraitPlacement.h"

#include "engine/ui/UiRect.h"

namespace UI {

void PortraitPlacement::onStart() {
  _rect = getComponent<engine::ui::UiRect>();
  for (engine::SceneObject* o = object().parent(); o; o = o->parent())
    if (auto* rect = o->getComponent<engine::ui::UiRect>()) _screen = rect;
  if (_rect)
    _landscape = {_rect->anchorMin, _rect->anchorMax, _rect->pivot, _rect->anchoredPosition};
}

// After the frame's updates and before it is drawn, from the layout of this frame's input
// (the window's size as of this frame).
void PortraitPlacement::onLateUpdate() {
  if (!_rect || !_screen || !_screen->laidOut()) return;
  const glm::vec2 size = _screen->rectSize();
  const bool portrait = size.y > size.x;
  if (portrait != _portrait) {
    _portrait = portrait;
    _lift = 0.0f;
    apply(portrait ? Placement{portraitAnchor, portraitAnchor, portraitPivot, portraitPosition}
                   : _landscape);
    return;  // laid out in its new place first
  }
  if (_portrait) keepClear();
}

// From the element's rect as last laid out, less the lift it had then: the lift depends on
// the two rects alone, never on itself, so it settles at once and cannot swing.
void PortraitPlacement::keepClear() {
  if (!clearOf || !clearOf->laidOut() || !_rect->laidOut()) return;
  const engine::SceneObject* parent = object().parent();
  const auto* parentRect = parent ? parent->getComponent<engine::ui::UiRect>() : nullptr;
  const float px = parentRect ? parentRect->frame().pxPerUnit.y : _rect->frame().pxPerUnit.y;
  if (!(px > 0.0f)) return;
  engine::ui::ScreenRect home = _rect->screenRect();
  home.y += _lift * px;  // y runs down the window
  const engine::ui::ScreenRect other = clearOf->screenRect();
  const float gap = clearance * px;
  const bool meet = home.x < other.x + other.width + gap && other.x < home.x + home.width + gap &&
                    home.y < other.y + other.height + gap && other.y < home.y + home.height + gap;
  const float lift = meet ? (home.y + home.height - (other.y - gap)) / px : 0.0f;
  if (lift == _lift) return;
  _lift = lift;
  _rect->anchoredPosition.y = portraitPosition.y + lift;
}

void PortraitPlacement::apply(const Placement& p) {
  _rect->anchorMin = p.anchorMin;
  _rect->anchorMax = p.anchorMax;
  _rect->pivot = p.pivot;
  _rect->anchoredPosition = p.position;
}

}  // namespace UI
