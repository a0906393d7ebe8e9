/*
 * Reads the spots and canisters from the child objects once at start, then answers each nitro
 * activation with a routine that waits two seconds and moves one canister to its next spot.
 */
#include "game/race/NosMaster.h"

#include "game/core/EventManager.h"

namespace Utilities {

void NosMaster::onStart() {
  PopulateNitrousObjects();
  Managers::EventManager::Instance()->ONNitrousActivate.subscribe(this,
                                                                  &NosMaster::ONNitrousActivate);
}

void NosMaster::PopulateNitrousObjects() {
  for (size_t i = 0; i < 6; ++i)
    if (engine::SceneObject* spot = object().child(i))
      (i < 3 ? _randomPositionsFirst : _randomPositionsSecond)
          .push_back(spot->transform().position());
  for (size_t i = 6; i < 8; ++i) _nitrousObjects.emplace_back(object().child(i));
}

// The event does not say which canister was taken, so the counter picks it: 1, 2, 1, 2 and so on.
// The routine gets the number as its argument before the counter goes back to 0.
void NosMaster::ONNitrousActivate(bool isActive) {
  if (!isActive) return;
  ++_activeCounter;
  startRoutine(NitrousResetDelay(_activeCounter));
  if (_activeCounter == 2) _activeCounter = 0;
}

engine::Routine NosMaster::NitrousResetDelay(int index) {
  co_await engine::wait(2.0f);
  auto putBack = [](engine::SceneObject* canister, const std::vector<glm::vec3>& spots,
                    int& spotIndex) {
    if (spots.empty() || !canister) return;
    // Advances before use: from index 0, three spots are visited as 1, 2, 0.
    spotIndex = (spotIndex + 1) % static_cast<int>(spots.size());
    canister->transform().setPosition(spots[static_cast<size_t>(spotIndex)]);
    canister->setActive(true);
  };
  if (index == 1 && !_nitrousObjects.empty())
    putBack(_nitrousObjects[0].get(), _randomPositionsFirst, _positionIndexFirst);
  if (index == 2 && _nitrousObjects.size() > 1)
    putBack(_nitrousObjects[1].get(), _randomPositionsSecond, _positionIndexSecond);
}

}  // namespace Utilities
