#pragma once
// A mover that always runs along its own forward axis and turns toward the direction the
// joystick points (x to the right, y forward on the ground plane). With the stick released
// it keeps its last heading and keeps going.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::input {
class Joystick;
}

namespace Player {

class TargetMovement : public engine::Component {
 public:
  // Scene values.
  float moveSpeed = 6.0f;                       // [Units: m/s] [Limit: >= 0]
  engine::input::Joystick* joystick = nullptr;  // none: no input, straight ahead
  float rotationSpeed = 3.0f;  // [Units: 1/s] [Limit: >= 0] share of the turn closed per second

  void GetInput();
  void UpdateRotation();

 protected:
  void onUpdate() override;

 private:
  glm::vec3 _playerInput{0.0f};
};

}  // namespace Player
