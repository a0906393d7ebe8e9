/*
 * Scales racers' ground positions into the map to place their dots each late update, until and
 * after the race-end event hides the group.
 */
#include "game/ui/Minimap.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventManager.h"

namespace UI {

glm::vec2 Minimap::MapPoint(glm::vec3 world, glm::vec2 groundMin, glm::vec2 groundMax,
                            glm::vec2 mapSize) {
  // The floor prevents division by zero on a flat extent.
  const glm::vec2 extent = glm::max(groundMax - groundMin, glm::vec2(1e-3f));
  // The smaller ratio fits both axes: 200 by 100 into 160 by 160 gives min(0.8, 1.6) = 0.8.
  const float scale = std::min(mapSize.x / extent.x, mapSize.y / extent.y);
  const glm::vec2 centre = 0.5f * (groundMin + groundMax);
  return (glm::vec2(world.x, world.z) - centre) * scale;
}

void Minimap::onStart() {
  Managers::EventManager::Instance()->ONRaceEnded.subscribe(this, &Minimap::ONRaceEnded);
}

void Minimap::ONRaceEnded() {
  if (group) group->alpha = 0.0f;
}

void Minimap::onLateUpdate() {
  // Pairs go by index; extras in the longer list are ignored.
  const size_t n = std::min(racers.size(), dots.size());
  for (size_t i = 0; i < n; ++i)
    if (racers[i] && dots[i])
      dots[i]->anchoredPosition = MapPoint(racers[i]->position(), groundMin, groundMax, mapSize);
}

}  // namespace UI
