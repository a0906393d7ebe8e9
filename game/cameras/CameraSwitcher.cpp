/*
 * Starts the music, hooks the race events and changes the live camera by writing priorities alone.
 * The delayed SwitchCamera first hands over to idle and then raises the camera-switch event. The
 * event handlers rewrite one or two priorities and leave the others as they stand.
 */
#include "game/cameras/CameraSwitcher.h"

#include "engine/cameras/VirtualCamera.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"

namespace Utilities {

using engine::cameras::VirtualCamera;

void CameraSwitcher::onStart() {
  // The child order is a contract with the scene: start, idle, follow, nitro.
  _startCamera = object().componentOnChild<VirtualCamera>(0);
  _idleCamera = object().componentOnChild<VirtualCamera>(1);
  _followCamera = object().componentOnChild<VirtualCamera>(2);
  _nitroCamera = object().componentOnChild<VirtualCamera>(3);
  Managers::AudioManager::Instance()->PlayMusic(true);
  auto* hub = Managers::EventManager::Instance();
  hub->ONNitrousActivate.subscribe(this, &CameraSwitcher::ONNitrousActivate);
  hub->ONPlayerHitObstacle.subscribe(this, &CameraSwitcher::ObstacleHit);
  hub->ONLevelStart.subscribe(this, &CameraSwitcher::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &CameraSwitcher::ONRaceEnded);
  callLater(&CameraSwitcher::SwitchCamera, 1.0f);
}

void CameraSwitcher::set(VirtualCamera* camera, int priority) {
  if (camera) camera->setPriority(priority);
}

void CameraSwitcher::SwitchCamera() {
  set(_startCamera, 10);
  set(_idleCamera, 30);
  Managers::EventManager::Instance()->OnONStartCameraSwitch();
}

void CameraSwitcher::ONLevelStart() {
  set(_idleCamera, 10);
  set(_followCamera, 50);
}

void CameraSwitcher::ONNitrousActivate(bool isActive) {
  set(_nitroCamera, isActive ? 55 : 10);
}

void CameraSwitcher::ObstacleHit(glm::vec3) {
  set(_nitroCamera, 10);
}

// 60 tops both follow at 50 and an active nitro at 55, so the finish wins even in mid-boost.
void CameraSwitcher::ONRaceEnded() {
  set(_idleCamera, 60);
}

}  // namespace Utilities
