#include "game/audio/EndScreenLoop.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/ui/FailScreenController.h"
#include "game/ui/SuccessScreenController.h"

namespace Managers {

void EndScreenLoop::onStart() {
  if (afterWin) {
    _screen = runtime().findComponent<UI::SuccessScreenController>();
  } else {
    _screen = runtime().findComponent<UI::FailScreenController>();
  }
  if (!_screen) return;
  EventManager::Instance()->ONLevelEnd.subscribe(this, &EndScreenLoop::OnLevelEnd);
}

// The fail screen shows itself, with its jingle, in this same moment; the success screen a
// moment later (jingleDelay).
void EndScreenLoop::OnLevelEnd(bool isSuccess) {
  if (isSuccess != afterWin || !loopSource || !_screen) return;
  const auto& device = engine::audio::AudioSystem::of(runtime()).device();
  startRoutine(FollowJingle(jingleDelay + static_cast<float>(device.clipDuration(jingle))));
}

engine::Routine EndScreenLoop::FollowJingle(float jingleSeconds) {
  co_await engine::wait(jingleSeconds);
  if (!_screen) co_return;  // the screen has gone meanwhile
  loopSource->setClip(loopClip);
  loopSource->setLoop(true);
  loopSource->setVolume(0.0f);
  loopSource->play();
  for (EasedRamp ramp(fadeInSeconds); ramp.step(time().deltaTime);) {
    loopSource->setVolume(ramp.lerp(0.0f, volume));
    co_await engine::nextFrame();
  }
  loopSource->setVolume(volume);
}

}  // namespace Managers
