/*
 * onUpdate() tests the distance to the waypoint, takes the next through aimAt() once close enough,
 * turns toward _destination at a limited rate and moves along the boat's own forward.
 */
#include "content/scenes/WaypointPacer.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/race/WaypointGroup.h"

namespace content {

void WaypointPacer::onStart() {
  if (group && !group->WPs.empty()) aimAt(group->GetClosestWaypoint(transform().position()));
}

void WaypointPacer::aimAt(const Skerry::Waypoint& wp) {
  _target = wp;
  // The course's waypoints are numbered in list order, so the number is the index.
  _destination = group->GetWaypointDestination(wp.WPnumber);
  // Kept at the boat's own height, so that it does not pitch or climb.
  _destination.y = transform().position().y;
}

void WaypointPacer::onUpdate() {
  if (!group || group->WPs.empty()) return;
  const float dt = time().deltaTime;
  glm::vec3 here = transform().position();
  const glm::vec3 toTarget = glm::vec3(_target.point.x, here.y, _target.point.z) - here;
  if (glm::length(toTarget) <= _target.WPradius) {
    const Skerry::Waypoint next = group->GetNextWaypoint(_target);
    // Counted when the target wraps to the first waypoint, not on reaching it.
    if (next.WPnumber == group->WPs.front().WPnumber) ++_laps;
    aimAt(next);
  }
  const glm::vec3 ahead = _destination - here;
  // Within 1 mm there is no usable direction to normalize.
  if (glm::dot(ahead, ahead) > 1e-6f) {
    const glm::quat goal = engine::math::lookRotation(glm::normalize(ahead));
    transform().setRotation(
        engine::math::rotateTowards(transform().rotation(), goal, turnRate * dt));
  }
  // At 9 m/s and 70 degrees/s the tightest turn has a radius of about 7.4 m.
  transform().setPosition(here + transform().forward() * (speed * dt));
}

}  // namespace content
