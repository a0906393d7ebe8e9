/*
 * Slides the virtual camera's follow offset along x from onStart until one second after the
 * level-start event, when the delayed call clears _canMove. Without a VirtualCamera on this object
 * nothing moves.
 */
#include "game/cameras/CameraPan.h"

#include "engine/cameras/VirtualCamera.h"
#include "game/core/EventManager.h"

namespace Utilities {

void CameraPan::onStart() {
  Managers::EventManager::Instance()->ONLevelStart.subscribe(this, &CameraPan::ONLevelStart);
  _camera = getComponent<engine::cameras::VirtualCamera>();
  _canMove = true;
}

void CameraPan::ONLevelStart() {
  callLater(&CameraPan::MovementDelay, 1.0f);
}

void CameraPan::MovementDelay() {
  _canMove = false;
}

void CameraPan::onUpdate() {
  if (_canMove && _camera)
    _camera->followOffset += glm::vec3(1, 0, 0) * moveSpeed * time().deltaTime;
}

}  // namespace Utilities
