#pragma once
// Picks the live race camera by priorities in answer to game events: establishing shot,
// idle (count-down and finish), follow (race) and nitro (boost). Its hand-over from the
// establishing camera starts the count-down.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine::cameras {
class VirtualCamera;
}

namespace Utilities {

class CameraSwitcher : public engine::Component {
 protected:
  void onStart() override;

 private:
  void SwitchCamera();
  void ONLevelStart();
  void ONNitrousActivate(bool isActive);
  void ObstacleHit(glm::vec3 position);
  void ONRaceEnded();
  static void set(engine::cameras::VirtualCamera* camera, int priority);

  engine::cameras::VirtualCamera* _startCamera = nullptr;
  engine::cameras::VirtualCamera* _idleCamera = nullptr;
  engine::cameras::VirtualCamera* _followCamera = nullptr;
  engine::cameras::VirtualCamera* _nitroCamera = nullptr;
};

}  // namespace Utilities
