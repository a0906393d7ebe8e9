/*
 * Each late update fades the group by whether the player can steer, then passes the element's
 * laid-out screen area to the stick and places the knob from the stick's position.
 */
#include "game/ui/JoystickView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/player/PlayerMovementAlt.h"

namespace UI {

void JoystickView::Fade() {
  auto* group = getComponent<engine::ui::CanvasGroup>();
  if (!group) return;
  const bool canSteer = !player || (player->canMove() && !player->raceEnded());
  // A fade time of zero gives a full step, so the change happens in one frame without a division
  // by zero.
  const float step = fadeSeconds > 0.0f ? time().deltaTime / fadeSeconds : 1.0f;
  group->alpha = std::clamp(group->alpha + (canSteer ? step : -step), 0.0f, 1.0f);
}

void JoystickView::onLateUpdate() {
  Fade();
  auto* stick = getComponent<engine::input::Joystick>();
  auto* rect = getComponent<engine::ui::UiRect>();
  if (!stick || !rect || !rect->laidOut()) return;
  const engine::ui::ScreenRect area = rect->screenRect();
  // Half the shorter side keeps the touch circle inside an element that is not square.
  const float radius = 0.5f * std::min(area.width, area.height);
  if (radius <= 0.0f) return;
  stick->setArea(area.centre(), radius);
  auto* knobRect = object().componentOnChild<engine::ui::UiRect>(0);
  glm::vec2 local;
  if (knobRect && rect->screenToLocal(stick->knobPosition(), local))
    knobRect->anchoredPosition = local;
}

}  // namespace UI
