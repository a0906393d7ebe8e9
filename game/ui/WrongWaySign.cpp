/*
 * Times how long the craft's heading has opposed the course at the nearest station, and fades the
 * sign by the result. onUpdate asks headsAgainst, which asks nearestStation, which has indexCourse
 * rebuild the run boxes when the list's address or size has changed. The boxes and the last answer
 * are mutable caches, so even these const lookups write shared state and must not run on two
 * threads at once.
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

void WrongWaySign::indexCourse() const {
  _runs.clear();
  // A course of 40 stations gives three boxes, over stations 0-15, 16-31 and 32-39.
  for (size_t first = 0; first < course.size(); first += kRun) {
    // Starts inside out, so the run's first point replaces both corners.
    RunBox box{glm::vec2(std::numeric_limits<float>::infinity()),
               glm::vec2(-std::numeric_limits<float>::infinity())};
    for (size_t i = first; i < std::min(first + kRun, course.size()); ++i) {
      const glm::vec2 p(course[i].position.x, course[i].position.z);
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    _runs.push_back(box);
  }
  _indexedData = course.data();
  _indexedSize = course.size();
  _lastNearest = 0;
}

const WrongWaySign::Station& WrongWaySign::nearestStation(glm::vec3 position) const {
  if (_indexedData != course.data() || _indexedSize != course.size()) indexCourse();
  const auto distance2 = [&](const Station& s) {
    const glm::vec2 d(s.position.x - position.x, s.position.z - position.z);
    return glm::dot(d, d);
  };
  // Start from the last answer so that most runs are skipped; on equal distances the lower
  // index wins, as in a scan from the start.
  size_t nearest = std::min(_lastNearest, course.size() - 1);
  float best = distance2(course[nearest]);
  for (size_t r = 0; r < _runs.size(); ++r) {
    // Each station's offset from the point is at least the box's on each axis, and float
    // rounding keeps that order: a box farther than the best holds nothing nearer.
    const RunBox& box = _runs[r];
    // The gap is zero on an axis where the point lies within the box. For a box from x = 10 to 20,
    // a craft at 4 gives 6 and one at 23 gives 3.
    const float gx = std::max({box.min.x - position.x, position.x - box.max.x, 0.0f});
    const float gz = std::max({box.min.y - position.z, position.z - box.max.y, 0.0f});
    // Strictly greater, because a box exactly as far as the best may hold an equally near station
    // with a lower index.
    if (gx * gx + gz * gz > best) continue;
    const size_t end = std::min((r + 1) * kRun, course.size());
    for (size_t i = r * kRun; i < end; ++i) {
      const float d2 = distance2(course[i]);
      if (d2 < best || (d2 == best && i < nearest)) {
        best = d2;
        nearest = i;
      }
    }
  }
  _lastNearest = nearest;
  return course[nearest];
}

bool WrongWaySign::headsAgainst(glm::vec3 position, glm::vec3 forward) const {
  const glm::vec2 heading(forward.x, forward.z);
  // A craft pointing almost straight up or down has next to no ground heading to normalize, so it
  // counts as not against.
  if (course.empty() || glm::dot(heading, heading) < 1e-6f) return false;
  const Station& nearest = nearestStation(position);
  const glm::vec2 along(nearest.tangent.x, nearest.tangent.z);
  return glm::dot(glm::normalize(heading), glm::normalize(along)) < kAgainstCosine;
}

void WrongWaySign::onUpdate() {
  const float dt = time().deltaTime;
  const bool against = _racing && craft && headsAgainst(craft->position(), craft->forward());
  // A single frame that is not against starts the count over, so separate short spells never add
  // up.
  _againstFor = against ? _againstFor + dt : 0.0f;
  if (_againstFor > kShowAfterSeconds) _shown = true;
  if (!against) _shown = false;
  if (group) {
    const float step = kFadeSeconds > 0.0f ? dt / kFadeSeconds : 1.0f;
    // With a 0.25 s fade, a frame of 0.05 s moves the alpha by 0.2.
    group->alpha = std::clamp(group->alpha + (_shown ? step : -step), 0.0f, 1.0f);
  }
}

}  // namespace UI
