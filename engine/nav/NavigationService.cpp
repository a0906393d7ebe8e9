/*
 * Owns the scene's mesh and keeps the registered obstacles carved into it. Obstacles register even
 * without a mesh: setMesh carves those already waiting, addObstacle carves later ones at once.
 * Changes set dirty_, and the next query runs one mesh update for all of them through flush.
 */
#include "engine/nav/NavigationService.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/nav/NavObstacle.h"

namespace engine::nav {

NavigationService& NavigationService::of(Runtime& runtime) {
  if (auto* s = runtime.system<NavigationService>()) return *s;
  return runtime.addSystem<NavigationService>();
}

void NavigationService::setMesh(std::unique_ptr<NavMesh> mesh) {
  // The ids belong to the old mesh. Uncarving clears them; otherwise carve would return early and
  // the new mesh would miss these boxes.
  if (mesh_)
    for (NavObstacle* o : obstacles_) o->uncarve(*mesh_);
  mesh_ = std::move(mesh);
  if (mesh_) {
    for (NavObstacle* o : obstacles_) o->carve(*mesh_);
    dirty_ = true;
  }
}

void NavigationService::flush() {
  // dirty_ can still be set after a scene unload has dropped the mesh, so both are tested.
  if (dirty_ && mesh_) mesh_->update();
  dirty_ = false;
}

PathStatus NavigationService::calculatePath(glm::vec3 from, glm::vec3 to, NavPath& out) {
  if (!mesh_) {
    out.status = PathStatus::Invalid;
    out.corners.clear();
    return out.status;
  }
  flush();
  return mesh_->calculatePath(from, to, out);
}

bool NavigationService::samplePosition(glm::vec3 p, float maxDistance, glm::vec3& nearest) {
  if (!mesh_) return false;
  flush();
  return mesh_->samplePosition(p, maxDistance, nearest);
}

void NavigationService::onSceneUnloaded(Runtime&) {
  obstacles_.clear();
  mesh_.reset();
}

void NavigationService::addObstacle(NavObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
  obstacles_.push_back(&obstacle);
  if (mesh_) {
    obstacle.carve(*mesh_);
    dirty_ = true;
  }
}

void NavigationService::removeObstacle(NavObstacle& obstacle) {
  std::erase(obstacles_, &obstacle);
  if (mesh_) {
    obstacle.uncarve(*mesh_);
    dirty_ = true;
  }
}

}  // namespace engine::nav
