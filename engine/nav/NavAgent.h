#pragma once
// A navigation agent. With updatePosition on it keeps its object on the mesh each frame;
// switched off, it never moves its object and only answers path queries from it.
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {

class NavAgent : public Component {
 public:
  bool updatePosition = true;
  float snapDistance = 2.0f;  // [Units: m] [Limit: > 0] how far the object may be pulled

  PathStatus calculatePath(glm::vec3 target, NavPath& out);

 protected:
  void onLateUpdate() override;
};

}  // namespace engine::nav
