#pragma once
// Drifts a virtual camera sideways from the scene's start until 1 s after the race starts.
#include "engine/core/Component.h"

namespace engine::cameras {
class VirtualCamera;
}

namespace Utilities {

class CameraPan : public engine::Component {
 public:
  float moveSpeed = 1.5f;  // [Units: m/s] scene value

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void MovementDelay();

  engine::cameras::VirtualCamera* _camera = nullptr;
  bool _canMove = false;
};

}  // namespace Utilities
