#include "content/autopilot/GuideStations.h"

#include <algorithm>
#include <cmath>

namespace content {

void GuideStations::build(const CentreLine& course, const std::vector<glm::vec3>& guideLine) {
  stations_.clear();
  byDistance_.clear();
  if (course.empty()) return;
  for (const glm::vec3& g : guideLine) stations_.push_back(course.project(g));
  for (size_t i = 0; i < stations_.size(); ++i) byDistance_.push_back({stations_[i].distance, i});
  std::sort(byDistance_.begin(), byDistance_.end(),
            [](const Stop& a, const Stop& b) { return a.distance < b.distance; });
}

const CourseProjection* GuideStations::ahead(const CentreLine& course, float distance) const {
  constexpr float kSlack = 0.5f;  // [Units: m] far above the wrap's rounding
  const float lap = course.lapLength();
  size_t first = stations_.size();
  // Candidates by distance, a little wider than the reach; each is then asked exactly what
  // the scan asks, so rounding at the ends cannot change the answer.
  auto among = [&](float lo, float hi) {
    auto it = std::lower_bound(byDistance_.begin(), byDistance_.end(), lo,
                               [](const Stop& s, float d) { return s.distance < d; });
    for (; it != byDistance_.end() && it->distance <= hi; ++it)
      if (it->index < first &&
          std::abs(course.aheadOf(distance, stations_[it->index].distance)) < kReach)
        first = it->index;
  };
  // Both sides of the lap line.
  for (const float shift : {0.0f, -lap, lap})
    among(distance + shift - kSlack, distance + shift + kReach + kSlack);
  return first < stations_.size() ? &stations_[first] : nullptr;
}

}  // namespace content
