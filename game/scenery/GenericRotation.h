#pragma once
// Spins its object at a constant rate about its local axes, for the picture only (the frame's
// presentation step): the cloud layer's slow drift, the windsurfers' circles.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class GenericRotation : public engine::Component {
 public:
  glm::vec3 rotationVector{0.0f};  // [Units: deg/s] about the local x, y and z axes

 protected:
  void onStart() override;
  void onPresent() override;

 private:
  // The object's local Euler angles, which this adds to. A rotation does not give its Euler
  // angles back uniquely (past 90 degrees of pitch they come back folded, and adding to the
  // folded ones would turn the pitch back), so they are read from the transform only when
  // something else has turned the object since this last wrote it.
  glm::vec3 _eulerAngles{0.0f};
  glm::quat _written{1.0f, 0.0f, 0.0f, 0.0f};  // the local rotation this wrote last
};
