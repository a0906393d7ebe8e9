/*
 * Once a level is lost, a coroutine waits for the length of the jingle clip and then fades the
 * loop in on its source. The level-end event is subscribed to only if the scene has a fail screen.
 */
#include "game/audio/FailScreenLoop.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/ui/FailScreenController.h"

namespace Managers {

void FailScreenLoop::onStart() {
  _screen = runtime().findComponent<UI::FailScreenController>();
  if (!_screen) return;
  EventManager::Instance()->ONLevelEnd.subscribe(this, &FailScreenLoop::OnLevelEnd);
}

// The fail screen shows itself, with its jingle, in this same moment.
void FailScreenLoop::OnLevelEnd(bool isSuccess) {
  if (isSuccess || !loopSource || !_screen) return;
  const auto& device = engine::audio::AudioSystem::of(runtime()).device();
  startRoutine(FollowJingle(static_cast<float>(device.clipDuration(jingle))));
}

engine::Routine FailScreenLoop::FollowJingle(float jingleSeconds) {
  co_await engine::wait(jingleSeconds);
  if (!_screen) co_return;  // the screen has gone meanwhile
  loopSource->setClip(loopClip);
  loopSource->setLoop(true);
  // Silence is set before play, so the loop does not start at the source's earlier volume.
  loopSource->setVolume(0.0f);
  loopSource->play();
  for (EasedRamp ramp(fadeInSeconds); ramp.step(time().deltaTime);) {
    loopSource->setVolume(ramp.lerp(0.0f, volume));
    co_await engine::nextFrame();
  }
  // Whatever value the last ramp step gave, the loop comes to rest at exactly `volume`.
  loopSource->setVolume(volume);
}

}  // namespace Managers
