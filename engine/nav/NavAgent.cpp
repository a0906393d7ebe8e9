/*
 * Each late update pulls the object to the nearest mesh point within snapDistance; with none in
 * range, or updatePosition off, the object stays put.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavigationService.h"

namespace engine::nav {

PathStatus NavAgent::calculatePath(glm::vec3 target, NavPath& out) {
  return NavigationService::of(runtime()).calculatePath(transform().position(), target, out);
}

void NavAgent::onLateUpdate() {
  if (!updatePosition) return;
  glm::vec3 onMesh;
  if (NavigationService::of(runtime()).samplePosition(transform().position(), snapDistance, onMesh))
    transform().setPosition(onMesh);
}

}  // namespace engine::nav
