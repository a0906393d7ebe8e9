#include "game/scenery/VolumeSwitcher.h"

#include "engine/core/SceneObject.h"
#include "engine/render/PostProcessVolume.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"

namespace Utilities {

void VolumeSwitcher::onStart() {
  _nitroVolume = object().componentOnChild<engine::render::PostProcessVolume>(1);
  Managers::EventManager* hub = Managers::EventManager::Instance();
  hub->ONNitrousActivate.subscribe(this, &VolumeSwitcher::ONNitrousActivate);
  hub->ONPlayerHitObstacle.subscribe(this, &VolumeSwitcher::ObstacleHit);
}

// A routine still running goes on beside the new one; only the newest handle is kept.
void VolumeSwitcher::ONNitrousActivate(bool isActive) {
  _speedRoutine = startRoutine(VolumeSwitchRoutine(isActive));
}

void VolumeSwitcher::ObstacleHit(glm::vec3) {
  if (_speedRoutine) stopRoutine(_speedRoutine);
  if (_nitroVolume) _nitroVolume->weight = 0.0f;
}

engine::Routine VolumeSwitcher::VolumeSwitchRoutine(bool isActive) {
  if (!_nitroVolume) co_return;
  // In: 0 to 1; out: 1 to 0. Like every eased ramp it stops a step short of its end.
  const float from = isActive ? 0.0f : 1.0f;
  const float to = isActive ? 1.0f : 0.0f;
  for (EasedRamp ramp(isActive ? kFadeInSeconds : kFadeOutSeconds); ramp.step(time().deltaTime);) {
    _nitroVolume->weight = ramp.lerp(from, to);
    co_await engine::nextFrame();
  }
}

}  // namespace Utilities
