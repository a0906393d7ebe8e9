/*
 * Asks the camera system for the shake at the unshaken pose and returns a displaced copy, or the
 * pose as it came without a system or a positive gain.
 */
#include "engine/cameras/ImpulseListener.h"

#include "engine/cameras/CameraSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine::cameras {

CameraPose ImpulseListener::apply(const CameraPose& pose) const {
  const auto* system = runtime().system<CameraSystem>();
  if (!system || gain <= 0.0f) return pose;
  const ShakeSample s = system->shakeAt(pose.position, runtime().time().time);
  CameraPose out = pose;
  // The camera-frame offset is turned into world space first; worldOffset already is.
  out.position += pose.rotation * (s.offset * gain) + s.worldOffset * gain;
  if (shakeRotation) out.rotation = pose.rotation * math::fromEuler(s.rotation * gain);
  return out;
}

}  // namespace engine::cameras
