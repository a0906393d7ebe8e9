#include "game/ui/SuccessScreenController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/RectTweens.h"

namespace UI {

using engine::tween::Ease;

const glm::vec3 SuccessScreenController::DefaultScale{1.0f, 1.0f, 1.0f};

namespace {
engine::ui::UiRect* rectOfChild(const engine::SceneObject& panel, size_t index) {
  engine::SceneObject* child = panel.child(index);
  return child ? child->getComponent<engine::ui::UiRect>() : nullptr;
}
}  // namespace

void SuccessScreenController::onStart() {
  PopulateObjects();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this,
                                                           &SuccessScreenController::OnLevelEnd);
}

void SuccessScreenController::PopulateObjects() {
  _solidTop = rectOfChild(object(), 0);
  _solidBottom = rectOfChild(object(), 1);
  _frame = rectOfChild(object(), 2);
  _levelComplete = rectOfChild(object(), 3);
  _continueButton = rectOfChild(object(), 4);
  if (_continueButton)
    if (auto* button = _continueButton->getComponent<engine::ui::Button>()) {
      engine::Handle<SuccessScreenController> self(this);
      _listener = button->addListener([self] {
        if (SuccessScreenController* c = self.get()) c->OpenNextLevel();
      });
    }
  _rectList.clear();
  for (engine::ui::UiRect* rect :
       {_solidTop, _solidBottom, _frame, _levelComplete, _continueButton})
    if (rect) _rectList.push_back(rect);
}

void SuccessScreenController::OnLevelEnd(bool isSuccess) {
  if (isSuccess) callLater(&SuccessScreenController::ShowSuccessScreen, kShowDelaySeconds);
}

void SuccessScreenController::ShowSuccessScreen() {
  const float T = animationMoveTime;
  Managers::AudioManager::Instance()->PlayWinMusic();
  for (engine::ui::UiRect* rect : _rectList) rect->object().setActive(true);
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
  engine::ui::Button* button =
      _continueButton ? _continueButton->getComponent<engine::ui::Button>() : nullptr;
  if (button && _listener == 0) return;  // the button's one click has been taken
  Managers::AudioManager::Instance()->PlayButtonClick();
  if (button) {
    button->removeListener(_listener);
    _listener = 0;
  }
  Managers::GameManager::Instance()->OpenNextLevel();
}

}  // namespace UI
