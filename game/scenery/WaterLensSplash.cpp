#include "game/scenery/WaterLensSplash.h"

#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"

namespace Utilities {

void WaterLensSplash::onStart() {
  _splash = getComponent<engine::render::ParticleSystem>();
  Managers::EventManager* hub = Managers::EventManager::Instance();
  hub->ONNitrousActivate.subscribe(this, &WaterLensSplash::ONNitrousActivate);
  hub->ONPlayerOnAir.subscribe(this, &WaterLensSplash::ONPlayerOnAir);
}

void WaterLensSplash::ONNitrousActivate(bool isActive) {
  // Only the start of a boost splashes; its end is quiet.
  if (isActive && _splash) _splash->play();
}

void WaterLensSplash::ONPlayerOnAir(bool onAir) {
  // Landing splashes; the take-off does not.
  if (!onAir && _splash) _splash->play();
}

}  // namespace Utilities
