#include "game/ui/ScaleUp.h"

#include "engine/tween/Tweens.h"

namespace Utilities {

void ScaleUp::onEnable() {
  callLater(&ScaleUp::StartTween, kStartDelay);
}

void ScaleUp::StartTween() {
  _scaleTween.kill();  // one pulse at a time
  _scaleTween = engine::tween::scaleTo(transform(), ScaleUpScale, kPulseTime)
                    .setEase(engine::tween::Ease::OutElastic)
                    .setLoops(kPulseLoops, engine::tween::LoopType::PingPong)
                    .linkTo(*this);
}

void ScaleUp::onDisable() {
  // A start still pending would begin pulsing a hidden element, and a second enable would
  // then add a second pulse on top.
  cancelCall(&ScaleUp::StartTween);
  // Stop where it is: the element keeps the scale it had at this moment.
  _scaleTween.pause();
  _scaleTween.kill();
}

}  // namespace Utilities
