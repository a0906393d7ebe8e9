/*
 * Plays a one-shot logo entrance from tweens and a delayed call that onStart sets going together,
 * so their relative delays shape the sequence. The horse's drop, its first tilt and the text's
 * scaling run independently. The tilt's completion callback then starts the looping swing, the one
 * tween whose handle is kept and paused on disable.
 */
#include "game/scenery/TrovaleskAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/ui/RectTweens.h"

using engine::tween::Ease;

void TrovaleskAnimation::onStart() {
  if (engine::SceneObject* horse = object().child(0))
    _horse = horse->getComponent<engine::ui::UiRect>();
  if (engine::SceneObject* text = object().child(1))
    _trovaleskText = text->getComponent<engine::ui::UiRect>();

  if (_trovaleskText)
    engine::tween::scaleTo(_trovaleskText->transform(), glm::vec3(1.0f), 0.75f)
        .setEase(Ease::OutBack)
        .setDelay(1.0f);
  if (_horse) {
    UI::RectTweens::moveAnchoredY(*_horse, horseYTarget, 0.75f).setEase(Ease::InQuad);
    // The callback can fire after this component is gone, so it holds a handle and tests it
    // instead of capturing this.
    engine::Handle<TrovaleskAnimation> self(this);
    // The 0.75 s delay equals the drop's duration, so the tilt begins on landing. It covers half
    // the arc in half the time: 15 degrees in 0.5 s, against 30 in 1 s for a full swing.
    engine::tween::rotateZTo(_horse->transform(), kSwingDegrees, horseRotationTime * 0.5f)
        .setEase(Ease::OutQuad)
        .setDelay(0.75f)
        .onComplete([self] {
          if (TrovaleskAnimation* a = self.get()) a->HorseRotationLoop();
        });
  }
  callLater(&TrovaleskAnimation::PlaySfx, 0.3f);
}

void TrovaleskAnimation::HorseRotationLoop() {
  if (!_horse) return;
  _horseRotationTween =
      engine::tween::rotateZTo(_horse->transform(), -kSwingDegrees, horseRotationTime)
          .setEase(Ease::InOutQuad)
          .setLoops(kSwingLoops, engine::tween::LoopType::PingPong);
}

void TrovaleskAnimation::PlaySfx() {
  Managers::AudioManager::Instance()->PlayTrovaleskSfx();
}

void TrovaleskAnimation::onDisable() {
  _horseRotationTween.pause();
}
