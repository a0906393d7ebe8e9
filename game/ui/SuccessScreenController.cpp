#include "game/ui/SuccessScreenController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/RectTweens.h"

namespace UI {

using engine::tween::Ease;

void SuccessScreenController::onStart() {
  PopulateObjects();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this,
                                                           &SuccessScreenController::OnLevelEnd);
}

void SuccessScreenController::PopulateObjects() {
  TakeElements({&_solidTop, &_solidBottom, &_frame, &_levelComplete, &_continueButton}, 4);
}

void SuccessScreenController::OnLevelEnd(bool isSuccess) {
  if (isSuccess) callLater(&SuccessScreenController::ShowSuccessScreen, kShowDelaySeconds);
}

void SuccessScreenController::ShowSuccessScreen() {
  const float T = animationMoveTime;
  Managers::AudioManager::Instance()->PlayWinMusic();
  ShowElements();
  if (_solidTop) RectTweens::moveAnchoredX(*_solidTop, 0.0f, 0.75f * T).setEase(Ease::OutQuad);
  if (_solidBottom)
    RectTweens::moveAnchoredX(*_solidBottom, 0.0f, 0.75f * T).setEase(Ease::OutQuad);
  if (_frame) RectTweens::moveAnchoredX(*_frame, 0.0f, T).setEase(Ease::OutQuad).setDelay(T);
  if (_levelComplete)
    engine::tween::scaleTo(_levelComplete->transform(), DefaultScale, 0.5f)
        .setEase(Ease::OutBack)
        .setDelay(2.0f * T);
  if (_continueButton) {
    auto entry = RectTweens::moveAnchoredY(*_continueButton, 500.0f, T)
                     .setEase(Ease::OutQuad)
                     .setDelay(3.0f * T);
    RectTweens::focusWhenArrived(*_continueButton, entry);
  }
}

void SuccessScreenController::OpenNextLevel() {
  if (TakeClick()) Managers::GameManager::Instance()->OpenNextLevel();
}

}  // namespace UI
