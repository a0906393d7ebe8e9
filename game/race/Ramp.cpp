/*
 * Looks up the obstacle once at start and switches it on each airborne event, on again at landing;
 * without an obstacle the event changes nothing.
 */
#include "game/race/Ramp.h"

#include "engine/nav/NavObstacle.h"
#include "game/core/EventManager.h"

namespace Utilities {

void Ramp::onStart() {
  _navMeshObstacle = getComponent<engine::nav::NavObstacle>();
  Managers::EventManager::Instance()->ONPlayerOnAir.subscribe(this, &Ramp::ONPlayerOnAir);
}

void Ramp::ONPlayerOnAir(bool onAir) {
  if (_navMeshObstacle) _navMeshObstacle->setEnabled(!onAir);
}

}  // namespace Utilities
