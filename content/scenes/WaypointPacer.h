#pragma once
// A pace boat that laps a waypoint group's course: it heads for a point drawn inside the next
// waypoint's radius, and once within that radius of the waypoint takes the one after it. It
// starts at the waypoint the group calls closest ahead of it. Moved directly, not by physics.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/race/Waypoint.h"

namespace Skerry {
class WaypointGroup;
}

namespace content {

class WaypointPacer : public engine::Component {
 public:
  Skerry::WaypointGroup* group = nullptr;
  float speed = 9.0f;      // [Units: m/s] [Limit: >= 0]
  float turnRate = 70.0f;  // [Units: degrees/s] [Limit: > 0]

  const Skerry::Waypoint& target() const { return _target; }
  int laps() const { return _laps; }  // times it passed the first waypoint after starting

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void aimAt(const Skerry::Waypoint& wp);

  Skerry::Waypoint _target;
  glm::vec3 _destination{0.0f};
  int _laps = 0;
};

}  // namespace content
