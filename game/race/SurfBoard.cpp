/*
 * Switches the object's Floater off at level start and on again at the race's end stop; without a
 * Floater both handlers do nothing.
 */
#include "game/race/SurfBoard.h"

#include "game/core/EventManager.h"
#include "game/water/Floater.h"

namespace Utilities {

void SurfBoard::onStart() {
  _buoyant = getComponent<Skerry::Floater>();
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &SurfBoard::ONLevelStart);
  hub->ONRaceEndStop.subscribe(this, &SurfBoard::ONRaceEndStop);
}

void SurfBoard::ONLevelStart() {
  if (_buoyant) _buoyant->setEnabled(false);
}

void SurfBoard::ONRaceEndStop() {
  if (_buoyant) _buoyant->setEnabled(true);
}

}  // namespace Utilities
