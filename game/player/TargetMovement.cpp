/*
 * Moves by heading alone: each frame the stick sets a goal direction, the rotation closes part of
 * the way to it, and the step follows the new forward axis.
 */
#include "game/player/TargetMovement.h"

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"

namespace Player {

void TargetMovement::onUpdate() {
  GetInput();
  UpdateRotation();
  transform().setPosition(transform().position() +
                          transform().forward() * (moveSpeed * time().deltaTime));
}

void TargetMovement::GetInput() {
  const glm::vec2 d = joystick ? joystick->direction() : glm::vec2(0.0f);
  _playerInput = glm::vec3(d.x, 0.0f, d.y);
}

void TargetMovement::UpdateRotation() {
  if (glm::dot(_playerInput, _playerInput) <= std::numeric_limits<float>::denorm_min()) return;
  const glm::quat goal = engine::math::lookRotation(_playerInput);
  // At 60 frames a second the default closes 0.05 of the turn per frame; the cap prevents
  // overshoot.
  const float t = std::min(time().deltaTime * rotationSpeed, 1.0f);
  transform().setLocalRotation(engine::math::slerp(transform().localRotation(), goal, t));
}

}  // namespace Player
