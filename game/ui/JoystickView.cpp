#include "game/ui/JoystickView.h"

#include <algorithm>

#include "engine/input/Joystick.h"
#include "engine/ui/UiRect.h"

namespace UI {

void JoystickView::onLateUpdate() {
  auto* stick = getComponent<engine::input::Joystick>();
  auto* rect = getComponent<engine::ui::UiRect>();
  if (!stick || !rect || !rect->laidOut()) return;
  const engine::ui::ScreenRect area = rect->screenRect();
  const float radius = 0.5f * std::min(area.width, area.height);
  if (radius <= 0.0f) return;
  stick->setArea(area.centre(), radius);
  auto* knobRect = object().componentOnChild<engine::ui::UiRect>(0);
  glm::vec2 local;
  if (knobRect && rect->screenToLocal(stick->knobPosition(), local))
    knobRect->anchoredPosition = local;
}

}  // namespace UI
