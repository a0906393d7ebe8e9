/*
 * Tests the craft's heading each frame against the nearest course station and feeds the result
 * into a timer that must run unbroken before the sign fades in. Events switch the racing flag on
 * and off; with it off the timer resets and the sign fades out.
 */
#include "game/ui/WrongWaySign.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"

namespace UI {

void WrongWaySign::onStart() {
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &WrongWaySign::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &WrongWaySign::ONRaceEnded);
  if (group) group->alpha = 0.0f;
}

bool WrongWaySign::headsAgainst(glm::vec3 position, glm::vec3 forward) const {
  const glm::vec2 heading(forward.x, forward.z);
  // A craft pointing straight up or down leaves almost nothing in the ground plane to normalize,
  // so a flattened heading shorter than 0.001 counts as not against.
  if (course.empty() || glm::dot(heading, heading) < 1e-6f) return false;
  const Station* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Station& s : course) {
    const glm::vec2 d(s.position.x - position.x, s.position.z - position.z);
    if (const float d2 = glm::dot(d, d); d2 < best) {
      best = d2;
      nearest = &s;
    }
  }
  const glm::vec2 along(nearest->tangent.x, nearest->tangent.z);
  return glm::dot(glm::normalize(heading), glm::normalize(along)) < kAgainstCosine;
}

void WrongWaySign::onUpdate() {
  const float dt = time().deltaTime;
  const bool against = _racing && craft && headsAgainst(craft->position(), craft->forward());
  // A single frame that isn't against restarts the count from zero.
  _againstFor = against ? _againstFor + dt : 0.0f;
  if (_againstFor > kShowAfterSeconds) _shown = true;
  if (!against) _shown = false;
  if (group) {
    const float step = kFadeSeconds > 0.0f ? dt / kFadeSeconds : 1.0f;
    group->alpha = std::clamp(group->alpha + (_shown ? step : -step), 0.0f, 1.0f);
  }
}

}  // namespace UI
