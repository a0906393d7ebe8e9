#pragma once
// Keeps an object at its starting height and follows a target on the axes its three flags
// choose:
//
//   lockOnY off                     stays where it is
//   lockOnY, lockOnZ                (target x, start y, start z)
//   lockOnY, not lockOnZ, lockOnX   (start x, start y, target z + offset)
//   lockOnY, neither of the others  (target x, start y, target z + offset)
//
// The offset is the z distance to the target at the start when followOffset is set, else 0.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class TargetFollower : public engine::Component {
 public:
  // Scene values.
  engine::ObjectHandle targetTransform;  // what to follow (empty: nothing moves)
  bool followOffset = false;
  bool lockOnX = false;
  bool lockOnY = true;
  bool lockOnZ = false;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  glm::vec3 _startPosition{0.0f};
  float _offset = 0.0f;  // [Units: m]
  bool _canFollow = false;
};
