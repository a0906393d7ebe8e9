/*
 * A lost level end starts the fail music and the staggered entry; the button's click comes back
 * through ButtonClicked() to ReloadLevel(), where TakeClick() drops repeats.
 */
#include "game/ui/FailScreenController.h"

#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace UI {

using engine::tween::Ease;

void FailScreenController::onStart() {
  PopulateObjects();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &FailScreenController::ONLevelEnd);
}

void FailScreenController::PopulateObjects() {
  // The order must match the child order, and 3 is the try-again button's place in it.
  TakeElements({&_background, &_topFrame, &_failedText, &_tryAgainButton, &_shockedFace}, 3);
}

void FailScreenController::ONLevelEnd(bool isSuccess) {
  if (!isSuccess) ShowFailScreen();
}

void FailScreenController::ShowFailScreen() {
  const float T = animationMoveTime;
  Managers::AudioManager::Instance()->PlayFailMusic();
  using K = Entry::Kind;
  // Delays step by T: at 0.35 s the button sets off at 1.4 s and arrives at 1.75 s, while the
  // face, with its fixed 1.25 s, settles at 1.95 s. The 0.0f targets of the Scale lines are not
  // used.
  Enter({{_background, K::MoveX, 0.0f, 0.75f * T, Ease::OutQuad, 0.0f},
         {_topFrame, K::MoveY, -170.0f, 0.75f * T, Ease::OutQuad, T},
         {_shockedFace, K::Scale, 0.0f, 1.25f, Ease::OutElastic, 2.0f * T},
         {_failedText, K::Scale, 0.0f, 0.5f, Ease::OutBack, 3.0f * T},
         {_tryAgainButton, K::MoveY, 520.0f, T, Ease::OutQuad, 4.0f * T}});
}

void FailScreenController::ReloadLevel() {
  if (TakeClick()) Managers::GameManager::Instance()->ReloadLevel();
}

}  // namespace UI
