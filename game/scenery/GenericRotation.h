#pragma once
// Spins its object at a constant rate about its local axes, for the picture only (the frame's
// presentation step): the cloud layer's slow drift, the windsurfers' circles.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class GenericRotation : public engine::Component {
 public:
  glm::vec3 rotationVector{0.0f};  // [Units: deg/s] about the local x, y and z axes

 protected:
  void onStart() override;
  void onPresent() override;

 private:
  // The local Euler angles this component adds to. A rotation does not give its Euler angles
  // back uniquely (past 90 degrees of pitch they come back folded), so they are kept here
  // rather than read from the transform each frame.
  glm::vec3 _eulerAngles{0.0f};
};
