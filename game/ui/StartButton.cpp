/*
 * Pulses its object, and on a press or a direct call raises the level start, plays the click and
 * hides the object.
 */
#include "game/ui/StartButton.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"

namespace Utilities {

void StartButton::onStart() {
  _scaleTween = engine::tween::scaleTo(transform(), _scaleFactor, 1.0f)
                    .setEase(engine::tween::Ease::InOutQuad)
                    .setLoops(100, engine::tween::LoopType::PingPong);
  // The callback holds a handle instead of `this`, so a click that comes after the component is
  // gone finds null and does nothing.
  engine::Handle<StartButton> self(this);
  if (auto* button = getComponent<engine::ui::Button>())
    _listener = button->addListener([self] {
      if (StartButton* b = self.get()) b->StartGame();
    });
}

void StartButton::StartGame() {
  Managers::EventManager::Instance()->OnONLevelStart();
  if (auto* button = getComponent<engine::ui::Button>()) button->removeListener(_listener);
  _scaleTween.pause();
  Managers::AudioManager::Instance()->PlayButtonClick();
  object().setActive(false);
}

}  // namespace Utilities
