#pragma once
// The guide line's points placed on the course once, and found again by distance along the lap:
// the good pilot asks every frame for the first one (in the line's own order) just ahead of
// where it looks.
#include <vector>

#include <glm/glm.hpp>

#include "content/course/CentreLine.h"

namespace content {

class GuideStations {
 public:
  static constexpr float kReach = 2.0f;  // [Units: m] how far ahead of the asked distance

  void build(const CentreLine& course, const std::vector<glm::vec3>& guideLine);
  // The first station in the line's order whose distance lies within kReach ahead of
  // `distance` (the lap wrapping), or null. As a scan of every station in order finds it.
  const CourseProjection* ahead(const CentreLine& course, float distance) const;

 private:
  struct Stop {
    float distance;  // [Units: m] along the lap
    size_t index;    // into stations_
  };
  std::vector<CourseProjection> stations_;  // in the line's order
  std::vector<Stop> byDistance_;            // the same, in order along the lap
};

}  // namespace content
