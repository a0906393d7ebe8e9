#include "game/scenery/VolumeSwitcher.h"

#include "engine/core/SceneObject.h"
#include "engine/render/PostProcessVolume.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"

namespace Utilities {

void VolumeSwitcher::onStart() {
  if (engine::SceneObject* child = object().child(1))
    _nitroVolume = child->getComponent<engine::render::PostProcessVolume>();
  Managers::EventManager* hub = Managers::EventManager::Instance();
  hub->ONNitrousActivate.subscribe(this, &VolumeSwitcher::ONNitrousActivate);
  hub->ONPlayerHitObstacle.subscribe(this, &VolumeSwitcher::ObstacleHit);
}

void VolumeSwitcher::ONNitrousActivate(bool isActive) {
  // One writer at a time: a new canister taken during the fade-out must win over it, or the
  // look would die away while the boost is on.
  stopRoutine(_speedRoutine);
  _speedRoutine = startRoutine(VolumeSwitchRoutine(isActive));
}

void VolumeSwitcher::ObstacleHit(glm::vec3) {
  if (_speedRoutine) stopRoutine(_speedRoutine);
  if (_nitroVolume) _nitroVolume->weight = 0.0f;
}

engine::Routine VolumeSwitcher::VolumeSwitchRoutine(bool isActive) {
  if (!_nitroVolume) co_return;
  // From the weight as it stands, not from the far end: a boost cut short by an obstacle
  // must not flash the look back on when it ends.
  const float from = _nitroVolume->weight;
  const float to = isActive ? 1.0f : 0.0f;
  for (EasedRamp ramp(isActive ? kFadeInSeconds : kFadeOutSeconds); ramp.step(time().deltaTime);) {
    _nitroVolume->weight = ramp.lerp(from, to);
    co_await engine::nextFrame();
  }
  // Land on the end value: a weight left a hair above 0 keeps the whole stage running.
  _nitroVolume->weight = to;
}

}  // namespace Utilities
