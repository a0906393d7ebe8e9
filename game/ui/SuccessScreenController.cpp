/*
 * Waits for a won level, then after a delay plays the win music and hands the panel's elements to
 * the shared entry animation as a timed list. A lost level schedules nothing here.
 */
#include "game/ui/SuccessScreenController.h"

#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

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
  using K = Entry::Kind;
  // The starts are spaced by T, but the title's 0.5 s is fixed: with T at 0.4 it runs from 0.8 to
  // 1.3 s, so the button, starting at 1.2 s, overlaps it.
  Enter({{_solidTop, K::MoveX, 0.0f, 0.75f * T, Ease::OutQuad, 0.0f},
         {_solidBottom, K::MoveX, 0.0f, 0.75f * T, Ease::OutQuad, 0.0f},
         {_frame, K::MoveX, 0.0f, T, Ease::OutQuad, T},
         {_levelComplete, K::Scale, 0.0f, 0.5f, Ease::OutBack, 2.0f * T},
         {_continueButton, K::MoveY, 500.0f, T, Ease::OutQuad, 3.0f * T}});
}

void SuccessScreenController::OpenNextLevel() {
  if (TakeClick()) Managers::GameManager::Instance()->OpenNextLevel();
}

}  // namespace UI
