/*
 * Runs the camera pass of a frame and holds the active impulses, whose samples shakeAt adds up.
 * Expired impulses are dropped first, then enabled virtual cameras evaluate, then enabled
 * directors. Directors must come last because they read the poses of the virtual cameras.
 */
#include "engine/cameras/CameraSystem.h"

#include <algorithm>

#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Runtime.h"

namespace engine::cameras {

// Creates the system on first use, so later calls with the same runtime share one impulse list.
CameraSystem& CameraSystem::of(Runtime& runtime) {
  if (auto* s = runtime.system<CameraSystem>()) return *s;
  return runtime.addSystem<CameraSystem>();
}

void CameraSystem::addImpulse(const Impulse& impulse) {
  impulses_.push_back(impulse);
}

ShakeSample CameraSystem::shakeAt(const glm::vec3& listener, double time) const {
  ShakeSample sum;
  for (const Impulse& i : impulses_) sum += i.sample(listener, time);
  return sum;
}

void CameraSystem::evaluate(Runtime& runtime, float dt) {
  const double now = runtime.time().time;
  std::erase_if(impulses_, [now](const Impulse& i) { return i.expired(now); });
  cameras_.clear();
  runtime.findComponents(cameras_);
  for (VirtualCamera* c : cameras_)
    if (c->isActiveAndEnabled()) c->evaluate(dt);
  directors_.clear();
  runtime.findComponents(directors_);
  for (CameraDirector* d : directors_)
    if (d->isActiveAndEnabled()) d->evaluate(dt);
}

void CameraSystem::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase == FramePhase::Cameras) evaluate(runtime, runtime.time().deltaTime);
}

}  // namespace engine::cameras
