#include "content/course/CourseLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/course/CourseCurves.h"
#include "engine/core/Math.h"

namespace content {
namespace {

using namespace layout;

// A trigger box across the whole course at `distance`, reaching a little into both walls.
OrientedBox acrossCourse(const CentreLine& line, float distance, float halfDepth) {
  const CourseStation s = line.at(distance);
  OrientedBox box;
  box.centre = s.position;
  box.yawDegrees = line.headingAt(distance);
  box.halfExtents = {0.5f * s.width + kWallOverlap, kTriggerHalfHeight, halfDepth};
  return box;
}

glm::vec3 placeOn(const CentreLine& line, const CoursePlace& place) {
  return line.pointAt(place.at, place.offset);
}

void buildWalls(const CentreLine& line, CourseLayout& out) {
  out.leftWall.closed = out.rightWall.closed = true;
  for (const CourseStation& s : line.stations()) {
    out.leftWall.points.push_back(s.position + s.left * (0.5f * s.width));
    out.rightWall.points.push_back(s.position - s.left * (0.5f * s.width));
  }
}

void buildWater(const CentreLine& line, CourseLayout& out) {
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const CourseStation& s : line.stations()) {
    const float r = 0.5f * s.width + kWaterMargin;
    lo = glm::min(lo, glm::vec2{s.position.x - r, s.position.z - r});
    hi = glm::max(hi, glm::vec2{s.position.x + r, s.position.z + r});
  }
  for (const auto* lands : {&out.islands, &out.shores})
    for (const ConvexFootprint& f : *lands)
      for (glm::vec2 c : f.corners()) {
        lo = glm::min(lo, c - glm::vec2{kWaterMargin});
        hi = glm::max(hi, c + glm::vec2{kWaterMargin});
      }
  out.water = {lo, hi};
}

void addTriangle(NavBakeInput& nav, int a, int b, int c) {
  const glm::vec3 e0 = nav.vertices[static_cast<size_t>(b)] - nav.vertices[static_cast<size_t>(a)];
  const glm::vec3 e1 = nav.vertices[static_cast<size_t>(c)] - nav.vertices[static_cast<size_t>(a)];
  const float up = glm::cross(e0, e1).y;
  if (std::abs(up) < 1e-6f) return;  // folded to nothing on the inside of a bend
  if (up < 0.0f) std::swap(b, c);
  nav.triangles.insert(nav.triangles.end(), {a, b, c});
}

void buildNav(const CentreLine& line, CourseLayout& out) {
  NavBakeInput& nav = out.nav;
  const auto& st = line.stations();
  // Inside the walls only: no craft that steps on the mesh can leave the course.
  for (const CourseStation& s : st) {
    const float r = 0.5f * s.width - kNavInset;
    nav.vertices.push_back(s.position + s.left * r);
    nav.vertices.push_back(s.position - s.left * r);
  }
  const int m = static_cast<int>(st.size());
  for (int k = 0; k < m; ++k) {
    const int l0 = 2 * k, r0 = 2 * k + 1;
    const int l1 = 2 * ((k + 1) % m), r1 = l1 + 1;
    addTriangle(nav, l0, r0, r1);
    addTriangle(nav, l0, r1, l1);
  }
  nav.blocked = out.islands;
  nav.blocked.insert(nav.blocked.end(), out.shores.begin(), out.shores.end());
}

void buildCheckpoints(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  const float length = line.lapLength();
  const long n = std::max(1L, std::lround(length / level.checkpointSpacing));
  const float spacing = length / static_cast<float>(n);
  for (long k = 0; k < n; ++k) {
    const float d = spacing * static_cast<float>(k);
    out.checkpoints.push_back({acrossCourse(line, d, kLineHalfDepth), d});
  }
  out.lapLine = acrossCourse(line, 0.0f, kLineHalfDepth);
}

void buildTurnSigns(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  const CourseCurves curves(line);
  for (const TurnMark& mark : level.turns) {
    const CurveExtent curve = curves.curveAt(line.pointDistance(mark.point));
    TurnSign sign;
    sign.curvePoint = mark.point;
    sign.curveDistance = curve.entry;
    sign.direction = mark.direction.value_or(curve.direction);
    sign.distance = line.wrap(curve.entry - mark.lead);
    sign.volume = acrossCourse(line, sign.distance, kTurnSignHalfDepth);
    out.turnSigns.push_back(sign);
  }
}

void buildPickupsAndHazards(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  // Spots in course order alternate between the canisters: A1 B1 A2 B2 A3 B3.
  for (int i = 0; i < kNitroSpotCount; ++i) {
    NitroCanister& c = out.canisters[static_cast<size_t>(i % 2)];
    const CoursePlace& place = level.nitroSpots[static_cast<size_t>(i)];
    c.spots[static_cast<size_t>(i / 2)] = placeOn(line, place);
    c.distances[static_cast<size_t>(i / 2)] = line.wrap(place.at);
  }
  for (const RampData& r : level.ramps)
    out.ramps.push_back({placeOn(line, r.place), line.headingAt(r.place.at) + r.yawOffset, r.size,
                         line.wrap(r.place.at)});
  for (const ObstacleData& o : level.obstacles)
    out.obstacles.push_back({placeOn(line, o.place), o.kind, line.wrap(o.place.at)});
}

void buildGuideLine(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  const GuideLineData& g = level.guideLine;
  const CourseCurves curves(line);
  GuideLine& guide = out.guideLine;
  guide.from = line.wrap(g.from);
  guide.to = line.wrap(g.to);
  guide.width = g.width;
  const float keepOff = 0.5f * g.width + kWallClearance + 2.0f;
  const float span = g.to - g.from;
  const int segments = std::max(1, static_cast<int>(std::ceil(span / kGuideStep)));
  for (int i = 0; i <= segments; ++i) {
    const float d = g.from + span * static_cast<float>(i) / static_cast<float>(segments);
    guide.line.points.push_back(line.pointAt(d, curves.fastLineOffset(d, g.pull, keepOff)));
  }
  for (size_t i = 0; i + 1 < guide.line.points.size(); ++i) {
    const glm::vec3 a = guide.line.points[i], b = guide.line.points[i + 1];
    OrientedBox box;
    box.centre = 0.5f * (a + b);
    box.yawDegrees = engine::math::yawOf(b - a);
    // A little longer than the segment so that neighbouring boxes leave no gap on a bend.
    box.halfExtents = {0.5f * g.width, kTriggerHalfHeight, 0.5f * glm::length(b - a) + 0.25f};
    guide.volumes.push_back(box);
  }
}

void buildGrid(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  // Racer order: the player in the middle of the back row, the opponents around it; the
  // front row sits on the lanes between.
  static constexpr std::array<int, 1 + kOpponentCount> kLane{0, 1, -1, 2, -2};
  const StartGridData& g = level.start;
  for (size_t i = 0; i < out.grid.size(); ++i) {
    const bool frontRow = kLane[i] % 2 != 0;
    const float behind = g.distanceBehind + (frontRow ? 0.0f : g.rowGap);
    const float d = line.lapLength() - behind;
    out.grid[i].position = line.pointAt(d, static_cast<float>(kLane[i]) * g.laneSpacing);
    out.grid[i].yawDegrees = line.headingAt(d);
    out.grid[i].frontRow = frontRow;
  }
}

void buildScenery(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  const float length = line.lapLength();
  const long n = std::max(1L, std::lround(length / level.edgeBuoySpacing));
  for (long k = 0; k < n; ++k) {
    const CourseStation s = line.at(length * static_cast<float>(k) / static_cast<float>(n));
    const float r = 0.5f * s.width + kEdgeBuoyOffset;
    out.edgeBuoys.push_back(s.position + s.left * r);
    out.edgeBuoys.push_back(s.position - s.left * r);
  }
  const long floats = std::max(2L, std::lround(length / kEdgeFloatSpacing));
  for (long k = 0; k < floats; ++k) {
    const CourseStation s = line.at(length * static_cast<float>(k) / static_cast<float>(floats));
    const float r = 0.5f * s.width + kEdgeFloatOffset;
    out.edgeFloats.push_back(s.position + s.left * r);
    out.edgeFloats.push_back(s.position - s.left * r);
  }
  for (const PropData& p : level.props)
    out.props.push_back({{p.position.x, 0.0f, p.position.y}, p.yawDegrees, p.kind});
}

void buildWaypointLoops(const LevelData& level, const CentreLine& line, CourseLayout& out) {
  // Derived loops spread the opponents over the width so they do not queue on one line.
  static constexpr std::array<float, kOpponentCount> kDefaultLane{0.45f, -0.45f, 0.15f, -0.15f};
  const float length = line.lapLength();
  const long n = std::max(3L, std::lround(length / kWaypointSpacing));
  const float spacing = length / static_cast<float>(n);
  for (size_t i = 0; i < level.opponents.size(); ++i) {
    const OpponentData& o = level.opponents[i];
    if (!o.waypoints.empty()) {
      out.waypointLoops.push_back(o.waypoints);
      continue;
    }
    const float lane = o.lane.value_or(kDefaultLane[i % kDefaultLane.size()]);
    std::vector<glm::vec3> loop;
    for (long k = 1; k <= n; ++k) {
      const CourseStation s = line.at(spacing * static_cast<float>(k));
      const float room = std::max(0.0f, 0.5f * s.width - kWaypointClearance);
      loop.push_back(s.position + s.left * (lane * room));
    }
    out.waypointLoops.push_back(std::move(loop));
  }
}

// Where an opponent may aim around a waypoint: each ramp's footprint grown by the aim's
// clearance. An aim inside one may fall in the ramp's cut-out of the navigation mesh, and every
// path to it would end short.
std::vector<OrientedBox> rampZones(const CourseLayout& out) {
  std::vector<OrientedBox> zones;
  for (const RampPlacement& ramp : out.ramps) {
    OrientedBox zone;
    zone.centre = ramp.position;
    zone.yawDegrees = ramp.yawDegrees;
    zone.halfExtents = {0.5f * ramp.size.x + kAimRampClearance, 10.0f,
                        0.5f * ramp.size.z + kAimRampClearance};
    zones.push_back(zone);
  }
  return zones;
}

bool clearOf(const std::vector<OrientedBox>& zones, const glm::vec3& p) {
  return std::none_of(zones.begin(), zones.end(),
                      [&](const OrientedBox& z) { return z.contains(p); });
}

// The same distance along the lap, at most as far off the centre line as the aims allow.
glm::vec3 insideAimRoom(const CentreLine& line, float distance, float lateral) {
  const float room = std::max(0.0f, 0.5f * line.at(distance).width - kAimWallClearance);
  return line.pointAt(distance, std::clamp(lateral, -room, room));
}

glm::vec3 insideAimRoom(const CentreLine& line, const glm::vec3& p) {
  const CourseProjection at = line.project(p);
  const float room = std::max(0.0f, 0.5f * line.at(at.distance).width - kAimWallClearance);
  return std::abs(at.lateral) > room ? insideAimRoom(line, at.distance, at.lateral) : p;
}

// Every point an opponent may aim at lies on the navigation mesh: waypoints keep clear of the
// walls, and those next to a ramp step sideways off it toward the centre line or, where the
// course is too narrow beside it, on along that side of the course until they are clear (away
// from the ramp's middle, so a loop keeps its order).
void keepAimsOnTheMesh(const CentreLine& line, CourseLayout& out) {
  constexpr float kSlideStep = 0.5f;    // [Units: m]
  constexpr float kSlideLimit = 60.0f;  // [Units: m] past the longest ramp's zone
  const std::vector<OrientedBox> zones = rampZones(out);
  for (auto& loop : out.waypointLoops)
    for (glm::vec3& wp : loop) {
      wp = insideAimRoom(line, wp);
      for (const OrientedBox& zone : zones) {
        if (!zone.contains(wp)) continue;
        const CourseProjection rampAt = line.project(zone.centre);
        const float side = rampAt.lateral > 0.0f ? -1.0f : 1.0f;  // toward the centre line
        // `right` points to the course's right; lateral is positive to the left.
        const glm::vec3 beside = zone.centre +
                                 zone.right() * ((zone.halfExtents.x + 0.5f) * -side) +
                                 zone.forward() * zone.toLocal(wp).z;
        const glm::vec3 stepped = insideAimRoom(line, beside);
        if (clearOf(zones, stepped)) {
          wp = stepped;
          continue;
        }
        // On the side it stepped to, so that the opponents still pass the ramp there.
        const CourseProjection at = line.project(stepped);
        const float ahead = line.aheadOf(rampAt.distance, line.project(wp).distance);
        const float away = ahead < 0.5f * line.lapLength() ? 1.0f : -1.0f;
        for (float slide = kSlideStep; slide <= kSlideLimit; slide += kSlideStep) {
          const glm::vec3 moved =
              insideAimRoom(line, line.wrap(at.distance + away * slide), at.lateral);
          if (clearOf(zones, moved)) {
            wp = moved;
            break;
          }
        }
      }
    }
}

}  // namespace

engine::nav::NavMeshInput NavBakeInput::meshInput() const {
  engine::nav::NavMeshInput in;
  in.vertices = vertices;
  in.indices = triangles;
  for (const ConvexFootprint& f : blocked)
    in.blockedAreas.push_back({f.corners(), -2.0f, f.height() + 2.0f});
  return in;
}

CourseLayout buildCourseLayout(const LevelData& level) {
  CourseLayout out;
  out.centreLine = CentreLine::fromPoints(level.points, kStationStep);
  const CentreLine& line = out.centreLine;
  if (line.empty()) return out;
  for (const IslandData& i : level.islands)
    out.islands.push_back(ConvexFootprint::ellipse(i.centre, i.radii, i.yawDegrees, i.height));
  for (const ShoreData& s : level.shores)
    out.shores.push_back(ConvexFootprint::fromCorners(s.outline, s.height));
  buildWalls(line, out);
  buildWater(line, out);
  buildNav(line, out);
  buildCheckpoints(level, line, out);
  buildTurnSigns(level, line, out);
  buildPickupsAndHazards(level, line, out);
  buildGuideLine(level, line, out);
  buildGrid(level, line, out);
  buildScenery(level, line, out);
  buildWaypointLoops(level, line, out);
  keepAimsOnTheMesh(out.centreLine, out);
  return out;
}

}  // namespace content
