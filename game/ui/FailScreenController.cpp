#include "game/ui/FailScreenController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/RectTweens.h"

namespace UI {

using engine::tween::Ease;

void FailScreenController::onStart() {
  PopulateObjects();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &FailScreenController::ONLevelEnd);
}

void FailScreenController::PopulateObjects() {
  TakeElements({&_background, &_topFrame, &_failedText, &_tryAgainButton, &_shockedFace}, 3);
}

void FailScreenController::ONLevelEnd(bool isSuccess) {
  if (!isSuccess) ShowFailScreen();
}

void FailScreenController::ShowFailScreen() {
  const float T = animationMoveTime;
  Managers::AudioManager::Instance()->PlayFailMusic();
  ShowElements();
  if (_background) RectTweens::moveAnchoredX(*_background, 0.0f, 0.75f * T).setEase(Ease::OutQuad);
  if (_topFrame)
    RectTweens::moveAnchoredY(*_topFrame, -170.0f, 0.75f * T).setEase(Ease::OutQuad).setDelay(T);
  if (_shockedFace)
    engine::tween::scaleTo(_shockedFace->transform(), DefaultScale, 1.25f)
        .setEase(Ease::OutElastic)
        .setDelay(2.0f * T);
  if (_failedText)
    engine::tween::scaleTo(_failedText->transform(), DefaultScale, 0.5f)
        .setEase(Ease::OutBack)
        .setDelay(3.0f * T);
  if (_tryAgainButton) {
    auto entry = RectTweens::moveAnchoredY(*_tryAgainButton, 520.0f, T)
                     .setEase(Ease::OutQuad)
                     .setDelay(4.0f * T);
    RectTweens::focusWhenArrived(*_tryAgainButton, entry);
  }
}

void FailScreenController::ReloadLevel() {
  if (TakeClick()) Managers::GameManager::Instance()->ReloadLevel();
}

}  // namespace UI
