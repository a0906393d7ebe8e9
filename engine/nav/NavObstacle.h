#pragma once
// A box obstacle that carves the navigation mesh while it is enabled (and its object
// active). Its placement is read from the object when it is enabled.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {

class NavObstacle : public Component {
 public:
  glm::vec3 center{0.0f};  // [Units: m] in the object's local frame
  glm::vec3 size{1.0f};    // [Units: m] [Limit: > 0] full extents, scaled by the object
  bool carving() const { return static_cast<bool>(id_); }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationService;
  void carve(NavMesh& mesh);
  void uncarve(NavMesh& mesh);
  ObstacleId id_;
};

}  // namespace engine::nav
