#pragma once
// The loaded scene's navigation mesh, reachable from any component. The course builder hands
// it a baked mesh; a scene load drops it. Obstacle changes are applied before the next query.
#include <memory>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class Runtime;
}

namespace engine::nav {

class NavObstacle;

class NavigationService : public RuntimeSystem {
 public:
  // The runtime's service, created on first use.
  static NavigationService& of(Runtime& runtime);

  void setMesh(std::unique_ptr<NavMesh> mesh);
  bool hasMesh() const { return mesh_ != nullptr; }
  NavMesh* mesh() const { return mesh_.get(); }

  // Without a mesh every path is invalid and no point is found.
  PathStatus calculatePath(glm::vec3 from, glm::vec3 to, NavPath& out);
  bool samplePosition(glm::vec3 p, float maxDistance, glm::vec3& nearest);

  void onPhase(FramePhase, Runtime&) override {}
  void onSceneUnloaded(Runtime&) override;

 private:
  friend class NavObstacle;
  void addObstacle(NavObstacle& obstacle);
  void removeObstacle(NavObstacle& obstacle);
  void flush();

  std::unique_ptr<NavMesh> mesh_;
  std::vector<NavObstacle*> obstacles_;  // enabled obstacles, carved while a mesh exists
  bool dirty_ = false;
};

}  // namespace engine::nav
