#pragma once
// One waypoint of a WaypointGroup: where it is, how wide its target is, its number in
// creation order and the group that made it.
#include <cstdint>

#include <glm/glm.hpp>

namespace Skerry {

struct Waypoint {
  glm::vec3 point{0.0f};  // [Units: m] world space
  float WPradius = 0.0f;  // [Units: m] [Limit: >= 0] destinations are drawn inside it
  int32_t WPnumber = -1;  // creation order in its group
  int32_t WPgroup = 0;    // WaypointGroupID of the group that made it

  Waypoint() = default;
  Waypoint(glm::vec3 position, float radius, int32_t id, int32_t group)
      : point(position), WPradius(radius), WPnumber(id), WPgroup(group) {}

  friend bool operator==(const Waypoint&, const Waypoint&) = default;
};

}  // namespace Skerry
