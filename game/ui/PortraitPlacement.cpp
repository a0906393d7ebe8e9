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
  if (portrait == _portrait) return;
  _portrait = portrait;
  apply(portrait ? Placement{portraitAnchor, portraitAnchor, portraitPivot, portraitPosition}
                 : _landscape);
}

void PortraitPlacement::apply(const Placement& p) {
  _rect->anchorMin = p.anchorMin;
  _rect->anchorMax = p.anchorMax;
  _rect->pivot = p.pivot;
  _rect->anchoredPosition = p.position;
}

}  // namespace UI
