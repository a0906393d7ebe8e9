/*
 * Builds tweens that read and write one axis of a rect's anchored position, and hooks the focus
 * onto a tween's completion. The handle goes back to the caller, who can pass it on as the entry
 * of the focus hand-off.
 */
#include "game/ui/RectTweens.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace UI {

using engine::tween::TweenHandle;
using engine::ui::UiRect;

TweenHandle RectTweens::moveAnchoredX(UiRect& rect, float to, float duration) {
  UiRect* r = &rect;  // the link below kills the tween before the rect can go
  return engine::tween::floatTo([r] { return r->anchoredPosition.x; },
                                [r](float x) { r->anchoredPosition.x = x; }, to, duration)
      .linkTo(rect);
}

TweenHandle RectTweens::moveAnchoredY(UiRect& rect, float to, float duration) {
  UiRect* r = &rect;
  return engine::tween::floatTo([r] { return r->anchoredPosition.y; },
                                [r](float y) { r->anchoredPosition.y = y; }, to, duration)
      .linkTo(rect);
}

void RectTweens::focusWhenArrived(UiRect& rect, TweenHandle& entry) {
  // The tween may finish after the button is gone, so the callback keeps a handle and looks the
  // button up then; a null result leaves the focus alone.
  engine::Handle<engine::ui::Button> button(rect.getComponent<engine::ui::Button>());
  engine::Runtime* runtime = &rect.runtime();
  entry.onComplete([button, runtime] {
    if (engine::ui::Button* b = button.get()) engine::ui::UiSystem::of(*runtime).setFocus(b);
  });
}

}  // namespace UI
