#include "game/ui/FailScreenController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/RectTweens.h"

namespace UI {

using engine::tween::Ease;

const glm::vec3 FailScreenController::DefaultScale{1.0f, 1.0f, 1.0f};

namespace {
engine::ui::UiRect* rectOfChild(const engine::SceneObject& panel, size_t index) {
  engine::SceneObject* child = panel.child(index);
  return child ? child->getComponent<engine::ui::UiRect>() : nullptr;
}
}  // namespace

void FailScreenController::onStart() {
  PopulateObjects();
  Managers::EventManager::Instance()->ONLevelEnd.subscribe(this, &FailScreenController::ONLevelEnd);
}

void FailScreenController::PopulateObjects() {
  _background = rectOfChild(object(), 0);
  _topFrame = rectOfChild(object(), 1);
  _failedText = rectOfChild(object(), 2);
  _tryAgainButton = rectOfChild(object(), 3);
  _shockedFace = rectOfChild(object(), 4);
  if (_tryAgainButton)
    if (auto* button = _tryAgainButton->getComponent<engine::ui::Button>()) {
      engine::Handle<FailScreenController> self(this);
      _listener = button->addListener([self] {
        if (FailScreenController* c = self.get()) c->ReloadLevel();
      });
    }
  _rectList.clear();
  for (engine::ui::UiRect* rect :
       {_background, _topFrame, _failedText, _tryAgainButton, _shockedFace})
    if (rect) _rectList.push_back(rect);
}

void FailScreenController::ONLevelEnd(bool isSuccess) {
  if (!isSuccess) ShowFailScreen();
}

void FailScreenController::ShowFailScreen() {
  const float T = animationMoveTime;
  Managers::AudioManager::Instance()->PlayFailMusic();
  for (engine::ui::UiRect* rect : _rectList) rect->object().setActive(true);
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
  engine::ui::Button* button =
      _tryAgainButton ? _tryAgainButton->getComponent<engine::ui::Button>() : nullptr;
  if (button && _listener == 0) return;  // the button's one click has been taken
  Managers::AudioManager::Instance()->PlayButtonClick();
  if (button) {
    button->removeListener(_listener);
    _listener = 0;
  }
  Managers::GameManager::Instance()->ReloadLevel();
}

}  // namespace UI
