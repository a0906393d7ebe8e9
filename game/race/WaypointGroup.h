#pragma once
// An ordered list of waypoints for boats racing on a course, and the questions a course
// follower asks of it: the next waypoint, the closest one ahead of a point, and a point to
// steer for near a waypoint. Waypoints are made by placing the group's object where the next
// one goes and calling CreateWaypoint. raceStarted is set raceDelay seconds after creation.
//
// Beyond the bare list, the group stays sound on edge cases: a list kept from an earlier
// session numbers new waypoints after its highest number (no two share a number) and
// DeleteLastWaypoint takes the newest entry; on a closed loop the first waypoint is ahead of
// the last one; an index outside the list, or an empty list, answers the group's own position.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "game/race/Waypoint.h"

namespace Skerry {

// One piece of the group's drawing (as the course editor shows it): a polyline in a colour.
struct GizmoLine {
  std::vector<glm::vec3> points;  // world space
  glm::vec4 colour{1.0f};
  bool closed = false;  // back to the first point (a circle)
};

class WaypointGroup : public engine::Component {
 public:
  // The group created most recently (empty once it is gone).
  static WaypointGroup* Instance() { return s_instance.get(); }

  // Scene values.
  int32_t WaypointGroupID = 0;
  glm::vec4 WaypointColour{1.0f, 0.9215686f, 0.0156863f, 1.0f};  // the drawing's colour
  bool Loop = false;          // a closed course: the drawing closes it, the last leads to the first
  float NextWPradius = 5.0f;  // [Units: m] [Limit: >= 0] radius of the next waypoint made
  float raceDelay = 4.0f;     // [Units: s] [Limit: >= 0] from creation to raceStarted
  bool raceStarted = false;
  bool reverse = false;       // driven against the list order (GetClosestWaypoint)
  std::vector<Waypoint> WPs;  // in driving order, stored with the scene

  void StartRace();
  void CreateWaypoint();
  // WPs[index].point plus a uniform point inside a sphere of its radius, from random().
  glm::vec3 GetWaypointDestination(int index);
  Waypoint GetWaypoint(int index) const;
  // The waypoint after `wp` in the list, wrapping from the last to the first; one that is not
  // in the list gives the first.
  Waypoint GetNextWaypoint(const Waypoint& wp) const;
  // Of the two waypoints nearest `point`, the one further along the driving order (with
  // reverse set: the nearest). Ties in distance keep list order.
  Waypoint GetClosestWaypoint(glm::vec3 point) const;
  void DeleteLastWaypoint();
  void DeleteAllWaypoints();

  // The editor's drawing: a marker of radius NextWPradius at the group's position (three
  // rings, and the caller may fill it), a wire sphere (three rings) of each waypoint's radius,
  // a line from each waypoint to the next and, with Loop set, a red line from the last back
  // to the first.
  void DrawGizmos(std::vector<GizmoLine>& out, int ringSegments = 32) const;

  // The destinations' random numbers: the group's own, never the game's.
  engine::Random& random() { return _random; }
  int32_t nextNumber() const { return curWpID; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  Waypoint fallback() const;

  static engine::Handle<WaypointGroup> s_instance;
  int32_t curWpID = 0;  // number of the next waypoint made; not stored with the scene
  engine::Random _random;
};

}  // namespace Skerry
