/*
 * Keeps yaw, pitch and distance as the orbit's state and rebuilds the object's transform from them
 * in each late update, which overwrites whatever else moved the object. Input is applied before
 * placing, so a drag shows in the same frame.
 */
#include "engine/cameras/OrbitCamera.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine::cameras {

void OrbitCamera::applyInput(glm::vec2 drag, float scroll) {
  yaw = math::repeat(yaw + drag.x * degreesPerPixel, 360.0f);
  const float lo = std::max(minPitch, -89.0f);
  // The limits stop a degree short of straight up and down whatever the fields say, and hi never
  // falls below lo, because std::clamp needs ordered bounds.
  const float hi = std::clamp(maxPitch, lo, 89.0f);
  pitch = std::clamp(pitch + drag.y * degreesPerPixel, lo, hi);
  const float near = std::max(minDistance, 0.01f);
  distance = std::clamp(distance - scroll * zoomPerNotch, near, std::max(maxDistance, near));
}

glm::vec3 OrbitCamera::focusPoint() const {
  const SceneObject* t = target.get();
  return (t ? t->transform().position() : pivot) + targetOffset;
}

void OrbitCamera::place() {
  const glm::quat rotation = math::fromEuler(pitch, yaw, 0.0f);
  transform().setPositionAndRotation(focusPoint() - rotation * math::kForward * distance, rotation);
}

void OrbitCamera::onLateUpdate() {
  const auto& input = input::Input::of(runtime());
  // The press frame's motion happened before the drag began.
  const glm::vec2 drag =
      input.pointerHeld() && !input.pointerDown() ? input.pointerDelta() : glm::vec2(0.0f);
  applyInput(drag, input.scrollDelta());
  place();
}

}  // namespace engine::cameras
