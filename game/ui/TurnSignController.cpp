/*
 * Shows and hides the arrow by switching one canvas group's alpha between 1 and 0, driven by turn
 * events, a delayed call to TurnOffSign and a per-frame check of the wrong-way sign.
 */
#include "game/ui/TurnSignController.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/ui/WrongWaySign.h"

namespace UI {

void TurnSignController::onStart() {
  if (engine::SceneObject* arrow = object().child(0)) _turnSign = &arrow->transform();
  _canvasGroup = getComponent<engine::ui::CanvasGroup>();
  Managers::EventManager::Instance()->ONShowTurnSign.subscribe(this,
                                                               &TurnSignController::ONShowTurnSign);
}

void TurnSignController::onUpdate() {
  if (!wrongWay || !wrongWay->shown()) return;
  cancelCall(&TurnSignController::TurnOffSign);
  TurnOffSign();
}

void TurnSignController::ONShowTurnSign(SignDirection direction) {
  // The check in onUpdate is not enough by itself: an event that arrives after it in the same
  // frame would light the arrow until the next update.
  if (wrongWay && wrongWay->shown()) return;
  if (_turnSign) {
    if (direction == SignDirection::Left) _turnSign->setLocalScale(leftScale);
    if (direction == SignDirection::Right) _turnSign->setLocalScale(rightScale);
  }
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
  // Every sign gets its full 2 s: the hiding scheduled for an earlier sign would take a
  // new one down early.
  cancelCall(&TurnSignController::TurnOffSign);
  callLater(&TurnSignController::TurnOffSign, kShowTime);
}

void TurnSignController::TurnOffSign() {
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

}  // namespace UI
