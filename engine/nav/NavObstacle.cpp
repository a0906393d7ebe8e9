/*
 * Carves and uncarves the object's box when the service asks; a set id_ marks a carve still in the
 * mesh, so repeated calls do nothing.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationService.h"

namespace engine::nav {

void NavObstacle::onEnable() {
  NavigationService::of(runtime()).addObstacle(*this);
}

void NavObstacle::onDisable() {
  if (auto* s = runtime().system<NavigationService>()) s->removeObstacle(*this);
}

void NavObstacle::carve(NavMesh& mesh) {
  if (id_) return;
  const Transform& t = transform();
  const glm::vec3 half = 0.5f * size * t.lossyScale();
  const float yaw = math::yawOf(t.forward());
  // A mirrored scale makes half negative, hence the abs: size 2 at scale -3 gives -3, passed as 3.
  id_ = mesh.addBoxObstacle(t.transformPoint(center), glm::abs(half), yaw);
}

void NavObstacle::uncarve(NavMesh& mesh) {
  if (!id_) return;
  mesh.removeObstacle(id_);
  id_ = {};
}

}  // namespace engine::nav
