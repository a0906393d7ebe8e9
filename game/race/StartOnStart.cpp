/*
 * Drives one particle system and its children from the level-start, end-stop and airborne events.
 * All handlers go through play() and stopEmitting(), which do nothing when the object has no
 * particle system.
 */
#include "game/race/StartOnStart.h"

#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"

namespace Utilities {

void StartOnStart::onStart() {
  _particle = getComponent<engine::render::ParticleSystem>();
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &StartOnStart::ONLevelStart);
  hub->ONRaceEndStop.subscribe(this, &StartOnStart::ONRaceEndStop);
  hub->ONPlayerOnAir.subscribe(this, &StartOnStart::ONPlayerOnAir);
}

void StartOnStart::play() {
  if (_particle) _particle->play(/*withChildren=*/true);
}

void StartOnStart::stopEmitting() {
  if (_particle) _particle->stop(/*withChildren=*/true, engine::render::StopBehavior::StopEmitting);
}

void StartOnStart::ONLevelStart() {
  play();
}
void StartOnStart::ONRaceEndStop() {
  stopEmitting();
}
void StartOnStart::ONPlayerOnAir(bool onAir) {
  // Landing starts the effect again through the same call as the level start.
  onAir ? stopEmitting() : play();
}
void StartOnStart::ForceStop() {
  stopEmitting();
}

}  // namespace Utilities
