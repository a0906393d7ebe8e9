#include "game/cameras/FinishShot.h"

#include "engine/cameras/VirtualCamera.h"
#include "game/core/EventManager.h"

namespace Utilities {

void FinishShot::onStart() {
  Managers::EventManager::Instance()->ONRaceEnded.subscribe(this, &FinishShot::ONRaceEnded);
}

void FinishShot::ONRaceEnded() {
  if (auto* camera = getComponent<engine::cameras::VirtualCamera>()) {
    camera->followOffset = finishOffset;
    camera->snapNext();  // it takes over by a cut: no glide up from the old place
  }
}

}  // namespace Utilities
