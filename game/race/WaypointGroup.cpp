#include "game/race/WaypointGroup.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/MathConstants.h"

namespace Skerry {

engine::Handle<WaypointGroup> WaypointGroup::s_instance;

void WaypointGroup::onCreate() {
  s_instance = this;
  // A list kept from before goes on numbering after its highest number, so numbers stay
  // unique and the driving-order test in GetClosestWaypoint keeps its meaning.
  curWpID = 0;
  for (const Waypoint& wp : WPs) curWpID = std::max(curWpID, wp.WPnumber + 1);
  _random.seed(static_cast<uint32_t>(WaypointGroupID));
  callLater(&WaypointGroup::StartRace, raceDelay);
}

void WaypointGroup::onDestroy() {
  if (s_instance.get() == this) s_instance = nullptr;
}

void WaypointGroup::StartRace() {
  raceStarted = true;
}

void WaypointGroup::CreateWaypoint() {
  WPs.emplace_back(transform().position(), NextWPradius, curWpID, WaypointGroupID);
  curWpID += 1;
}

Waypoint WaypointGroup::fallback() const {
  return Waypoint(transform().position(), 0.0f, -1, WaypointGroupID);
}

glm::vec3 WaypointGroup::GetWaypointDestination(int index) {
  const Waypoint wp = GetWaypoint(index);
  return wp.point + _random.insideUnitSphere() * wp.WPradius;
}

Waypoint WaypointGroup::GetWaypoint(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= WPs.size()) return fallback();
  return WPs[static_cast<size_t>(index)];
}

Waypoint WaypointGroup::GetNextWaypoint(const Waypoint& wp) const {
  if (WPs.empty()) return fallback();
  const auto it = std::find(WPs.begin(), WPs.end(), wp);
  if (it == WPs.end()) return WPs.front();
  return std::next(it) == WPs.end() ? WPs.front() : *std::next(it);
}

Waypoint WaypointGroup::GetClosestWaypoint(glm::vec3 point) const {
  if (WPs.empty()) return fallback();
  if (WPs.size() == 1) return WPs.front();
  std::vector<size_t> order(WPs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    return glm::distance(WPs[i].point, point) < glm::distance(WPs[j].point, point);
  });
  const size_t a = order[0], b = order[1];
  if (reverse) return WPs[a];
  // On a closed loop the first waypoint comes after the last, not before it: a boat between
  // them heads for the first, not back to the last.
  const size_t last = WPs.size() - 1;
  if (Loop && WPs.size() > 2 && std::min(a, b) == 0 && std::max(a, b) == last)
    return a == last ? WPs[b] : WPs[a];
  return WPs[a].WPnumber < WPs[b].WPnumber ? WPs[b] : WPs[a];
}

void WaypointGroup::DeleteLastWaypoint() {
  // The newest waypoint is the list's last entry, also when the list outlived the count.
  if (WPs.empty()) return;
  WPs.pop_back();
  curWpID = 0;
  for (const Waypoint& wp : WPs) curWpID = std::max(curWpID, wp.WPnumber + 1);
}

void WaypointGroup::DeleteAllWaypoints() {
  WPs.clear();
  curWpID = 0;
}

void WaypointGroup::DrawGizmos(std::vector<GizmoLine>& out, int ringSegments) const {
  const int segments = std::max(ringSegments, 3);
  auto sphere = [&](glm::vec3 centre, float radius, glm::vec4 colour) {
    for (int axis = 0; axis < 3; ++axis) {
      GizmoLine ring;
      ring.colour = colour;
      ring.closed = true;
      for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / segments;
        const float c = std::cos(a) * radius, s = std::sin(a) * radius;
        const glm::vec3 offset = axis == 0   ? glm::vec3(c, 0.0f, s)   // level ring
                                 : axis == 1 ? glm::vec3(c, s, 0.0f)   // facing z
                                             : glm::vec3(0.0f, c, s);  // facing x
        ring.points.push_back(centre + offset);
      }
      out.push_back(std::move(ring));
    }
  };
  sphere(transform().position(), NextWPradius, WaypointColour);
  for (const Waypoint& wp : WPs) sphere(wp.point, wp.WPradius, WaypointColour);
  for (size_t i = 0; i + 1 < WPs.size(); ++i)
    out.push_back(GizmoLine{{WPs[i].point, WPs[i + 1].point}, WaypointColour, false});
  if (Loop && WPs.size() > 1)
    out.push_back(
        GizmoLine{{WPs.back().point, WPs.front().point}, {1.0f, 0.0f, 0.0f, 1.0f}, false});
}

}  // namespace Skerry
