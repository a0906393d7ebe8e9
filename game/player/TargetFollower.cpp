/*
 * Records the start position once, then rebuilds the position from it and the target each frame,
 * so no error builds up.
 */
#include "game/player/TargetFollower.h"

void TargetFollower::onStart() {
  _startPosition = transform().position();
  // A start z of -10 and a target z of 5 give -15.
  if (followOffset)
    if (engine::SceneObject* target = targetTransform.get())
      _offset = _startPosition.z - target->transform().position().z;
  _canFollow = true;
}

void TargetFollower::onUpdate() {
  engine::SceneObject* target = targetTransform.get();
  if (!_canFollow || !target || !lockOnY) return;
  const glm::vec3 t = target->transform().position();
  const glm::vec3& s = _startPosition;
  if (lockOnZ)
    transform().setPosition({t.x, s.y, s.z});
  else
    transform().setPosition({lockOnX ? s.x : t.x, s.y, t.z + _offset});
}
