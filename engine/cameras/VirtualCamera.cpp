/*
 * Moves the camera's own object toward its targets and keeps the raise order that settles ties in
 * priority. The object's transform is itself the damping state: evaluate starts from the result it
 * left there, and a cleared primed_ makes the next call jump to the goal.
 */
#include "engine/cameras/VirtualCamera.h"

#include <cmath>

#include "engine/cameras/CameraSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine::cameras {
namespace {

uint64_t gRaiseCounter = 0;

// Share of a remaining gap closed in dt when 99 % closes in `seconds`.
float closeFraction(float seconds, float dt) {
  if (seconds <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  // Independent of the frame rate: with 0.5 s, a step of 0.25 s leaves 0.1 of the gap and a second
  // one leaves 0.1 of that, 0.01.
  return 1.0f - std::pow(0.01f, dt / seconds);
}

}  // namespace

void VirtualCamera::setPriority(int priority) {
  if (priority > priority_) raisedAt_ = ++gRaiseCounter;
  priority_ = priority;
}

void VirtualCamera::raise() {
  raisedAt_ = ++gRaiseCounter;
}

void VirtualCamera::onEnable() {
  raise();
  primed_ = false;
  CameraSystem::of(runtime());
}

CameraPose VirtualCamera::pose() const {
  return {transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::evaluate(float dt) {
  Transform& t = transform();
  glm::vec3 position = t.position();
  glm::quat rotation = t.rotation();
  if (SceneObject* target = follow.get()) {
    const glm::quat frame = target->transform().rotation();
    const glm::vec3 desired = target->transform().position() + frame * followOffset;
    if (!primed_) {
      position = desired;
    } else {
      // Measured in the target's frame so that each damping value acts along one of the target's
      // own axes.
      glm::vec3 gap = glm::inverse(frame) * (desired - position);
      for (int i = 0; i < 3; ++i) gap[i] *= closeFraction(followDamping[i], dt);
      position += frame * gap;
    }
  }
  if (SceneObject* aim = lookAt.get()) {
    const glm::vec3 dir = aim->transform().position() + lookAtOffset - position;
    // With the aim point on top of the camera there is no direction to look in, so the rotation
    // stays.
    if (glm::dot(dir, dir) > 1e-10f) {
      const glm::quat desired = math::lookRotation(dir);
      rotation =
          primed_ ? math::slerp(rotation, desired, closeFraction(lookAtDamping, dt)) : desired;
    }
  }
  t.setPositionAndRotation(position, rotation);
  primed_ = true;
}

}  // namespace engine::cameras
