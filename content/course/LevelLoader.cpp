/*
 * Turns the JSON text of a race level into a LevelData, or refuses it with a message that names
 * the file and the offending member. loadLevel fetches the file, readLevelText parses it and
 * readLevel runs parseDocument, which hands one shared Parse (reader, level so far, centre line)
 * from step to step. The reader's ok() is the stop flag between steps: a helper records a failure
 * and returns some value, and the step checks ok() before relying on it. The course comes first
 * because later steps measure against its centre line, and a few of them also need what an earlier
 * step stored. levelFileName and findLevelFiles deal with the names such files carry on disk.
 */
#include "content/course/LevelLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "content/course/CentreLine.h"
#include "content/course/ConvexFootprint.h"
#include "content/course/CourseLayout.h"
#include "content/course/JsonReader.h"
#include "engine/core/WholeFile.h"

namespace content {
namespace {

using Json = nlohmann::json;
using layout::kLandClearance;
using layout::kWallClearance;

constexpr double kCoordinateLimit = 5000.0;  // [Units: m]
constexpr float kMinBendSlack = 8.0f;        // [Units: m] tightest radius beyond half the width
constexpr float kAimRadius = 4.0f;           // [Units: m] opponents aim this far off a waypoint
// Limits that keep a load within about a second and its memory in proportion to the file:
// the centre line costs a fixed number of samples per control point and one station per
// 1.5 m of lap, and an absolute waypoint is checked against every station.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxPoints = 200;
constexpr float kMinLap = 100.0f;   // [Units: m]
constexpr float kMaxLap = 2000.0f;  // [Units: m]
// Counted per opponent, not over the whole field.
constexpr size_t kMaxWaypoints = 200;
// Tuning a race can be run with. The craft steps at most 0.3 m off the navigation mesh a
// frame and flies 1.5 s off a ramp, whose cut-out it must clear before it lands (also at
// 0.65 of its speed after a hit): cruising below 14 m/s strands it on a 10 m ramp, and above
// 18 m/s (x1.8 nitro, x1.25 on the guide line) it stalls against walls in the tightest bends,
// more so when it turns slower than 90 deg/s. The slowest race, five laps of 2 km at 14 m/s,
// takes about 10 minutes.
constexpr int kMaxLaps = 5;
constexpr double kMinPlayerSpeed = 14.0, kMaxPlayerSpeed = 18.0;  // [Units: m/s]
constexpr double kMaxNitroFactor = 1.8;
constexpr double kMinPlayerTurn = 90.0, kMaxPlayerTurn = 200.0;  // [Units: deg/s]
constexpr double kMaxRampLength = 10.0, kMaxRampWidth = 12.0;    // [Units: m]
constexpr double kMaxRampYaw = 30.0;                             // [Units: deg]
// Rivals slower than this, or turning slower than 5 rad/s, crawl or stick in the bends.
constexpr double kMinRivalSpeed = 10.0, kMaxRivalSpeed = 24.0;  // [Units: m/s]
constexpr double kMinRivalTurn = 5.0, kMaxRivalTurn = 20.0;     // [Units: rad/s]

// Distance text for the messages, rounded to one decimal. snprintf cuts an overlong number at the
// buffer size and still terminates it.
std::string metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(v));
  return buf;
}

// What has been read so far; the centre line exists once the course has been accepted.
struct Parse {
  // Carries the failure state for the whole load; a failure noted here by one step keeps the later
  // ones from running.
  JsonReader& r;
  // Refers to the local level in readLevel, so steps may leave it half filled when they fail.
  LevelData& level;
  // Default-built until readCourse assigns it. checkBends and checkSelfClearance already read it
  // while the course is still being judged.
  CentreLine line;
};

// Index of the control point nearest to a distance along the lap, used to name a point in
// messages. It compares distances along the course and not straight across, so another pass of the
// course lying alongside is not picked by mistake. On a tie the lower index wins, and without
// points the result is 0.
int nearestPoint(const Parse& p, float distance) {
  int best = 0;
  float bestGap = INFINITY;
  for (size_t i = 0; i < p.level.points.size(); ++i) {
    const float d = p.line.pointDistance(static_cast<int>(i));
    // A point may lie before or after the given distance, so the shorter of the two ways round
    // counts.
    const float gap = std::min(p.line.aheadOf(d, distance), p.line.aheadOf(distance, d));
    // The comma joins both assignments into the one statement the if governs, so the index and its
    // gap change together.
    if (gap < bestGap) bestGap = gap, best = static_cast<int>(i);
  }
  return best;
}

// Reads a ground position; the vector's y holds the world's z. A value of the wrong shape gives a
// zero vector with the failure recorded, so callers have to look at ok() before they use the
// result for geometry.
glm::vec2 readXz(Parse& p, const Json& v, const std::string& path) {
  if (!v.is_array() || v.size() != 2) {
    p.r.fail(path, "expected [x, z] in metres, got " + JsonReader::show(v));
    return {};
  }
  return {
      p.r.number(v[0], JsonReader::child(path, size_t{0}), -kCoordinateLimit, kCoordinateLimit),
      p.r.number(v[1], JsonReader::child(path, size_t{1}), -kCoordinateLimit, kCoordinateLimit)};
}

// "at" and "offset" members of an object, checked against the course: `keepOff` metres of
// the half width stay free at the walls.
CoursePlace readPlace(Parse& p, const Json& obj, const std::string& path, float keepOff) {
  CoursePlace place;
  const float length = p.line.lapLength();
  place.at = p.r.number(obj, path, "at", 0.0, length);
  place.offset = p.r.number(obj, path, "offset", -kCoordinateLimit, kCoordinateLimit, 0.0f);
  // Without an accepted "at" there is no valid distance at which to look up the width.
  if (!p.r.ok()) return place;
  // The width is taken at this very place, as it varies along the lap. With a width of 20 m and a
  // keepOff of 6 m the room is 4 m either side, so an offset of -5 is refused.
  const float room = 0.5f * p.line.at(place.at).width - keepOff;
  if (std::abs(place.offset) > room) {
    // Where the course is narrower than twice keepOff the room is negative and even an offset of 0
    // lands here. The message then shows 0.0 m instead of a negative limit.
    p.r.fail(JsonReader::child(path, "offset"),
             "expected an offset within the walls (|offset| <= " + metres(std::max(room, 0.0f)) +
                 " here), got " + JsonReader::show(Json(place.offset)));
  }
  return place;
}

// --- course ----------------------------------------------------------------------------------

void checkBends(Parse& p) {
  // Stops at the first bend that is too tight in lap order, so the message names one control point
  // to move.
  for (const CourseStation& s : p.line.stations()) {
    const float need = 0.5f * s.width + kMinBendSlack;
    // Curvature is one over the radius, so this is "radius < need" without dividing, which would
    // go wrong on a straight with curvature 0. A 20 m wide course needs 18 m: at a radius of 16 m
    // the product is 0.0625 * 18 = 1.125, and it is refused. The division in the message is only
    // reached with a curvature above zero.
    if (std::abs(s.curvature) * need > 1.0f) {
      p.r.fail(
          JsonReader::child("/course/points", static_cast<size_t>(nearestPoint(p, s.distance))),
          "expected a bend of radius at least " + metres(need) + " (half the width + " +
              metres(kMinBendSlack) + "), got " + metres(1.0f / std::abs(s.curvature)));
      return;
    }
  }
}

// Stations closer than the widest course plus the clearance may be a pass too close. Sorted
// into square cells that wide, each station meets only those of its own and the eight
// neighbouring cells, so the check grows with the lap rather than with its square.
void checkSelfClearance(Parse& p) {
  const auto& st = p.line.stations();
  float widest = 0.0f;
  for (const CourseStation& s : st) widest = std::max(widest, s.width);
  // Two stations whose walls come too close have centres less than this far apart, even at the
  // widest part of the course. They can therefore be at most one cell apart on each axis, which is
  // why looking at the neighbouring cells is enough. A smaller cell would miss pairs.
  const float cellSize = widest + 2.0f * kLandClearance;
  const auto cellOf = [&](const CourseStation& s) {
    // floor and not a plain cast, so that -0.5 goes to cell -1 and the cells around zero are no
    // wider than the others.
    return glm::ivec2(static_cast<int>(std::floor(s.position.x / cellSize)),
                      static_cast<int>(std::floor(s.position.z / cellSize)));
  };
  const auto key = [](glm::ivec2 c) {
    // Packs both cell indices into one sortable number. The cast to uint32_t first keeps a
    // negative z index in the low half: -1 becomes 0xFFFFFFFF there, where widening it directly
    // would overwrite the x half with ones.
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
  };
  std::vector<std::pair<uint64_t, uint32_t>> cells(st.size());  // (cell, station) by cell
  for (size_t i = 0; i < st.size(); ++i) cells[i] = {key(cellOf(st[i])), static_cast<uint32_t>(i)};
  // Orders by cell and then by station, which puts the stations of a cell side by side and is what
  // lower_bound below requires.
  std::sort(cells.begin(), cells.end());

  // The first station in lap order that is too close to a later one, and the first such one.
  for (size_t i = 0; i < st.size(); ++i) {
    const glm::ivec2 c = cellOf(st[i]);
    size_t found = SIZE_MAX;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        const uint64_t k = key(c + glm::ivec2(dx, dz));
        // Station 0 is the smallest second member possible, so this finds the first entry of cell
        // k, or the next cell's entry if k is empty, in which case the loop below does not run.
        auto it = std::lower_bound(cells.begin(), cells.end(), std::pair<uint64_t, uint32_t>{k, 0});
        for (; it != cells.end() && it->first == k; ++it) {
          const size_t j = it->second;
          // The gap is the same from either side, so each pair is looked at from its earlier
          // station only. A station past the best one found so far cannot become the first.
          if (j <= i || j >= found) continue;
          // The shorter way round the closed lap. On a 600 m lap, stations at 10 m and 590 m are
          // 20 m apart, not 580 m.
          const float along = std::min(st[j].distance - st[i].distance,
                                       p.line.lapLength() - (st[j].distance - st[i].distance));
          // Both half widths together, so the centre distance less this is the water between the
          // facing walls.
          const float reach = 0.5f * (st[i].width + st[j].width);
          // With both stations 20 m wide the reach is 20 m, so pairs less than 90 m apart along
          // the lap are left out. Without this a station would be compared with its own neighbours
          // and every course would be refused.
          if (along < 3.0f * reach + 30.0f) continue;  // same bend, not a second pass
          const float gap = glm::length(st[i].position - st[j].position) - reach;
          if (gap < 2.0f * kLandClearance) found = j;
        }
      }
    if (found == SIZE_MAX) continue;
    // Worked out again because the search keeps only the index of the station it found.
    const float gap =
        glm::length(st[i].position - st[found].position) - 0.5f * (st[i].width + st[found].width);
    p.r.fail(
        JsonReader::child("/course/points", static_cast<size_t>(nearestPoint(p, st[i].distance))),
        "expected the course to keep " + metres(2.0f * kLandClearance) +
            " between its walls where it passes itself, got " + metres(gap) + " near point " +
            std::to_string(nearestPoint(p, st[found].distance)));
    return;
  }
}

// Reads the control points, then builds and checks the centre line. The checks run from cheap to
// costly: plain values, lap length, bends, and last the course against itself.
void readCourse(Parse& p, const Json& doc) {
  const Json* course = p.r.member(doc, "", "course", true, "an object");
  if (!course ||
      !p.r.object(*course, "/course", {"points", "checkpointSpacing", "edgeBuoySpacing"}))
    return;
  p.level.checkpointSpacing = p.r.number(*course, "/course", "checkpointSpacing", 20, 30, 25.0f);
  p.level.edgeBuoySpacing = p.r.number(*course, "/course", "edgeBuoySpacing", 5, 60, 15.0f);
  const Json* points = p.r.array(*course, "/course", "points", 3, kMaxPoints, true,
                                 "points {\"x\", \"z\", \"width\"}");
  if (!points) return;
  for (size_t i = 0; i < points->size(); ++i) {
    const std::string path = JsonReader::child("/course/points", i);
    const Json& v = (*points)[i];
    if (!p.r.object(v, path, {"x", "z", "width"})) return;
    CoursePoint cp;
    cp.position.x = p.r.number(v, path, "x", -kCoordinateLimit, kCoordinateLimit);
    // The point is two-dimensional, so y holds the world's z.
    cp.position.y = p.r.number(v, path, "z", -kCoordinateLimit, kCoordinateLimit);
    cp.width = p.r.number(v, path, "width", 10, 80);
    p.level.points.push_back(cp);
  }
  // A number out of range does not end the loop above, so this check keeps the centre line from
  // being built on refused points.
  if (!p.r.ok()) return;
  // A line of a few stations measures the lap before one is made every 1.5 m of it.
  const float lap = CentreLine::fromPoints(p.level.points, 2.0f * kMaxLap).lapLength();
  // Written as a negated "inside" test so that a NaN lap, for which both comparisons are false, is
  // refused as well. Passing it also bounds the fine line built next: 2000 m at 1.5 m per station
  // is about 1333 stations.
  if (!(lap >= kMinLap && lap <= kMaxLap)) {
    p.r.fail("/course/points", "expected a lap of " + metres(kMinLap) + " to " + metres(kMaxLap) +
                                   ", got " + metres(lap));
    return;
  }
  p.line = CentreLine::fromPoints(p.level.points, layout::kStationStep);
  checkBends(p);
  // Skipped after a refused bend, since the course has to change anyway.
  if (p.r.ok()) checkSelfClearance(p);
}

// --- land ------------------------------------------------------------------------------------

void checkLandClear(Parse& p, const ConvexFootprint& land, const std::string& path) {
  // The smallest gap between the land and a wall over the whole lap. The loop goes through every
  // station instead of stopping at the first bad one, so the message can give the true worst
  // value. For a station 20 m wide whose centre is 14 m from the land, the gap is 4 m.
  float worst = INFINITY;
  for (const CourseStation& s : p.line.stations())
    worst = std::min(worst, land.distanceTo({s.position.x, s.position.z}) - 0.5f * s.width);
  if (worst < kLandClearance)
    p.r.fail(path, "expected land at least " + metres(kLandClearance) +
                       " off the course walls, got " + metres(worst));
}

void readIslands(Parse& p, const Json& doc) {
  const Json* islands = p.r.array(doc, "", "islands", 0, 100, false, "islands");
  // The section may be left out, and a null list ends the loop at once. Testing ok() in the
  // condition stops at the first island refused by the land check.
  for (size_t i = 0; islands && i < islands->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/islands", i);
    const Json& v = (*islands)[i];
    if (!p.r.object(v, path, {"x", "z", "radiusX", "radiusZ", "yaw", "height"})) return;
    IslandData is;
    is.centre = {p.r.number(v, path, "x", -kCoordinateLimit, kCoordinateLimit),
                 p.r.number(v, path, "z", -kCoordinateLimit, kCoordinateLimit)};
    is.radii.x = p.r.number(v, path, "radiusX", 3, 300);
    // Falls back to the radius just read, so an island with only radiusX is a circle. This line
    // has to stay after the one above.
    is.radii.y = p.r.number(v, path, "radiusZ", 3, 300, is.radii.x);
    is.yawDegrees = p.r.number(v, path, "yaw", -360, 360, 0.0f);
    is.height = p.r.number(v, path, "height", 0.5, 60, 4.0f);
    // The footprint must not be built from refused numbers.
    if (!p.r.ok()) return;
    checkLandClear(p, ConvexFootprint::ellipse(is.centre, is.radii, is.yawDegrees, is.height),
                   path);
    p.level.islands.push_back(is);
  }
}

void readShores(Parse& p, const Json& doc) {
  const Json* shores = p.r.array(doc, "", "shores", 0, 100, false, "shores");
  for (size_t i = 0; shores && i < shores->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/shores", i);
    const Json& v = (*shores)[i];
    if (!p.r.object(v, path, {"outline", "height"})) return;
    ShoreData shore;
    shore.height = p.r.number(v, path, "height", 0.5, 60, 3.0f);
    const Json* outline = p.r.array(v, path, "outline", 3, 64, true, "[x, z] corners");
    if (!outline) return;
    // Reads on through the corners even after a bad one; ok() is tested once behind the loop,
    // before the outline is used as a polygon.
    for (size_t k = 0; k < outline->size(); ++k)
      shore.outline.push_back(readXz(p, (*outline)[k], JsonReader::child(path + "/outline", k)));
    if (!p.r.ok()) return;
    // The footprint for the clearance check is made from the corners as a convex shape, so a
    // dented or crossing outline has to be turned away first.
    if (!ConvexFootprint::isConvex(shore.outline)) {
      p.r.fail(path + "/outline", "expected the corners of a convex polygon in order");
      return;
    }
    checkLandClear(p, ConvexFootprint::fromCorners(shore.outline, shore.height), path);
    // The outline is moved from here, so anything that needs it has to come before this line.
    p.level.shores.push_back(std::move(shore));
  }
}

// --- tuning and racers -----------------------------------------------------------------------

void readTuning(Parse& p, const Json& doc) {
  const Json* t = p.r.member(doc, "", "tuning", true, "an object");
  if (!t || !p.r.object(*t, "/tuning", {"totalLapCount", "animationMoveTime", "player"})) return;
  p.level.totalLapCount = p.r.integer(*t, "/tuning", "totalLapCount", 1, kMaxLaps);
  p.level.animationMoveTime = p.r.number(*t, "/tuning", "animationMoveTime", 0.05, 5);
  const Json* pl = p.r.member(*t, "/tuning", "player", true, "an object");
  const std::string path = "/tuning/player";
  if (!pl || !p.r.object(*pl, path, {"name", "moveSpeed", "nosModifier", "rotationSpeed"})) return;
  // Writes straight into the level. readOpponents later compares its names with player.name, so
  // the tuning has to be read before the opponents.
  PlayerTuning& player = p.level.player;
  player.name = p.r.text(*pl, path, "name", 1, 16);
  player.moveSpeed = p.r.number(*pl, path, "moveSpeed", kMinPlayerSpeed, kMaxPlayerSpeed);
  // The lower bound of 1 means nitro may leave the speed as it is but not reduce it.
  player.nosModifier = p.r.number(*pl, path, "nosModifier", 1, kMaxNitroFactor);
  player.rotationSpeed = p.r.number(*pl, path, "rotationSpeed", kMinPlayerTurn, kMaxPlayerTurn);
}

// Accepts two forms: an object giving a place along the course, or an [x, z] pair in world metres.
// Both keep the same distance from the walls, the first through readPlace and the second through a
// projection onto the centre line.
glm::vec3 readWaypoint(Parse& p, const Json& v, const std::string& path) {
  // An opponent may aim up to kAimRadius to the side of the waypoint, and that aim point must
  // still keep the wall clearance.
  const float keepOff = kAimRadius + kWallClearance;
  if (v.is_object()) {
    if (!p.r.object(v, path, {"at", "offset"})) return {};
    const CoursePlace place = readPlace(p, v, path, keepOff);
    return p.line.pointAt(place.at, place.offset);
  }
  const glm::vec2 xz = readXz(p, v, path);
  const glm::vec3 w{xz.x, 0.0f, xz.y};
  if (!p.r.ok()) return w;
  const CourseProjection at = p.line.project(w);
  // With a half width of 12 m and a keepOff of 5 m the room is 7 m, so a waypoint 9 m from the
  // centre line is reported as 2.0 m beyond it.
  const float room = 0.5f * p.line.at(at.distance).width - keepOff;
  if (at.gap > room)
    p.r.fail(path, "expected a waypoint at least " + metres(keepOff) +
                       " inside the walls, got one " + metres(at.gap - room) + " beyond that");
  return w;
}

void readOpponents(Parse& p, const Json& doc) {
  // The minimum and maximum are the same, so the file has to list exactly kOpponentCount rivals.
  const Json* ops =
      p.r.array(doc, "", "opponents", kOpponentCount, kOpponentCount, true, "opponents");
  for (size_t i = 0; ops && i < ops->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/opponents", i);
    const Json& v = (*ops)[i];
    if (!p.r.object(v, path,
                    {"name", "startSpeed", "moveSpeed", "rotationSpeed", "lane", "waypoints"}))
      return;
    OpponentData o;
    o.name = p.r.text(v, path, "name", 1, 16);
    o.startSpeed = p.r.number(v, path, "startSpeed", kMinRivalSpeed, kMaxRivalSpeed);
    o.moveSpeed = p.r.number(v, path, "moveSpeed", kMinRivalSpeed, kMaxRivalSpeed);
    o.rotationSpeed = p.r.number(v, path, "rotationSpeed", kMinRivalTurn, kMaxRivalTurn);
    // Assigned only when the key is there, so a missing lane leaves the value OpponentData starts
    // with.
    if (p.r.member(v, path, "lane", false, "")) o.lane = p.r.number(v, path, "lane", -1, 1);
    // An opponent without this list keeps an empty waypoints vector; a list that is given needs at
    // least three entries.
    const Json* wps = p.r.array(v, path, "waypoints", 3, kMaxWaypoints, false, "waypoints");
    for (size_t k = 0; wps && k < wps->size() && p.r.ok(); ++k)
      o.waypoints.push_back(readWaypoint(p, (*wps)[k], JsonReader::child(path + "/waypoints", k)));
    if (!p.r.ok()) return;
    // Compares with the player and the opponents accepted so far. Of two equal names the later one
    // is reported.
    bool taken = o.name == p.level.player.name;
    for (const OpponentData& other : p.level.opponents) taken = taken || other.name == o.name;
    if (taken) {
      p.r.fail(path + "/name",
               "expected a name no other racer has, got " + JsonReader::show(v["name"]));
      return;
    }
    p.level.opponents.push_back(std::move(o));
  }
}

// --- what stands on the course ---------------------------------------------------------------

void readTurns(Parse& p, const Json& doc) {
  const Json* turns = p.r.array(doc, "", "turns", 0, 100, false, "turns");
  for (size_t i = 0; turns && i < turns->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/turns", i);
    const Json& v = (*turns)[i];
    if (!p.r.object(v, path, {"point", "direction", "lead"})) return;
    TurnMark t;
    // An index into the course's control points, so the highest value allowed is one less than
    // their number.
    t.point = p.r.integer(v, path, "point", 0, static_cast<int>(p.level.points.size()) - 1);
    const int dir = p.r.choice(v, path, "direction", {"left", "right"}, -2);
    // The index in the list above is cast directly, so the order of the words has to match the
    // values of TurnDirection. A negative result, such as the -2 given for a missing key, leaves
    // the direction TurnMark starts with.
    if (dir >= 0) t.direction = static_cast<TurnDirection>(dir);
    t.lead = p.r.number(v, path, "lead", 10, 120, 35.0f);
    p.level.turns.push_back(t);
  }
}

void readNitro(Parse& p, const Json& doc) {
  const Json* nitro = p.r.member(doc, "", "nitro", true, "an object");
  if (!nitro || !p.r.object(*nitro, "/nitro", {"spots"})) return;
  const Json* spots = p.r.array(*nitro, "/nitro", "spots", kNitroSpotCount, kNitroSpotCount, true,
                                "spots {\"at\", \"offset\"} in course order");
  for (size_t i = 0; spots && i < spots->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/nitro/spots", i);
    if (!p.r.object((*spots)[i], path, {"at", "offset"})) return;
    const CoursePlace place = readPlace(p, (*spots)[i], path, kWallClearance + 1.0f);
    // The places must strictly increase, so two spots at 120 m are refused too. The previous entry
    // is already stored because the loop writes each one before it goes on; the first spot has
    // nothing to compare with.
    if (p.r.ok() && i > 0 && place.at <= p.level.nitroSpots[i - 1].at) {
      p.r.fail(path + "/at", "expected spots in course order (after " +
                                 metres(p.level.nitroSpots[i - 1].at) + "), got " +
                                 JsonReader::show((*spots)[i]["at"]));
      return;
    }
    p.level.nitroSpots[i] = place;
  }
}

void readRamps(Parse& p, const Json& doc) {
  const Json* ramps = p.r.array(doc, "", "ramps", 0, 50, false, "ramps");
  for (size_t i = 0; ramps && i < ramps->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/ramps", i);
    const Json& v = (*ramps)[i];
    if (!p.r.object(v, path, {"at", "offset", "yaw", "width", "height", "length"})) return;
    RampData ramp;
    ramp.yawOffset = p.r.number(v, path, "yaw", -kMaxRampYaw, kMaxRampYaw, 0.0f);
    // Stored as x = width, y = height, z = length; the diagonal below uses x and z.
    ramp.size = {p.r.number(v, path, "width", 2, kMaxRampWidth, 6.0f),
                 p.r.number(v, path, "height", 0.3, 5, 1.5f),
                 p.r.number(v, path, "length", 3, kMaxRampLength, 8.0f)};
    // The size decides how far the ramp must stay from the walls, so it has to be accepted before
    // the place is read.
    if (!p.r.ok()) return;
    // Half the diagonal keeps a turned ramp off the walls too.
    const float reach = 0.5f * std::hypot(ramp.size.x, ramp.size.z);
    ramp.place = readPlace(p, v, path, reach + kWallClearance);
    p.level.ramps.push_back(ramp);
  }
}

void readObstacles(Parse& p, const Json& doc) {
  const Json* obstacles = p.r.array(doc, "", "obstacles", 0, 100, false, "obstacles");
  for (size_t i = 0; obstacles && i < obstacles->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/obstacles", i);
    const Json& v = (*obstacles)[i];
    if (!p.r.object(v, path, {"at", "offset", "kind"})) return;
    ObstacleData o;
    // The index is cast to the kind, so the words must be in the order of ObstacleKind. std::max
    // lifts a negative result to the first kind, which keeps the cast within the enum.
    o.kind =
        static_cast<ObstacleKind>(std::max(0, p.r.choice(v, path, "kind", {"buoy", "barrel"}, 0)));
    o.place = readPlace(p, v, path, kWallClearance + 1.0f);
    // Added without another look at ok(), as a failure throws away the whole parsed level.
    p.level.obstacles.push_back(o);
  }
}

void readGuideLine(Parse& p, const Json& doc) {
  const Json* g = p.r.member(doc, "", "guideLine", true, "an object");
  if (!g || !p.r.object(*g, "/guideLine", {"from", "to", "pull", "width"})) return;
  GuideLineData& guide = p.level.guideLine;
  const float length = p.line.lapLength();
  guide.from = p.r.number(*g, "/guideLine", "from", 0, length);
  // Both limits move with "from". On a 600 m lap with from = 500 the range is 540 to 800, so "to"
  // can exceed the lap length, which means the line runs on across the start; it is not wrapped
  // here. The range is never empty, because the shortest lap of 100 m still gives 50 m against the
  // minimum of 40.
  guide.to = p.r.number(*g, "/guideLine", "to", guide.from + 40.0f, guide.from + 0.5f * length);
  guide.pull = p.r.number(*g, "/guideLine", "pull", 0, 1, 0.7f);
  guide.width = p.r.number(*g, "/guideLine", "width", 1, 8, 3.0f);
}

// Tests a spot against the islands and shores already in the level, so it is only meaningful after
// readIslands and readShores have run.
bool onLand(const LevelData& level, glm::vec2 at) {
  for (const IslandData& i : level.islands)
    if (ConvexFootprint::ellipse(i.centre, i.radii, i.yawDegrees, i.height).contains(at))
      return true;
  for (const ShoreData& s : level.shores)
    if (ConvexFootprint::fromCorners(s.outline, s.height).contains(at)) return true;
  return false;
}

void readProps(Parse& p, const Json& doc) {
  const Json* props = p.r.array(doc, "", "props", 0, 200, false, "props");
  for (size_t i = 0; props && i < props->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/props", i);
    const Json& v = (*props)[i];
    if (!p.r.object(v, path, {"position", "yaw", "kind"})) return;
    PropData prop;
    // Unlike the kind of an obstacle, this one has no fallback and must be given. The order of the
    // words has to match PropKind.
    prop.kind = static_cast<PropKind>(std::max(
        0, p.r.choice(v, path, "kind", {"windsurfer", "surfboard", "raft", "ball"}, std::nullopt)));
    const Json* pos = p.r.member(v, path, "position", true, "[x, z] in metres");
    if (pos) prop.position = readXz(p, *pos, path + "/position");
    prop.yawDegrees = p.r.number(v, path, "yaw", -360, 360, 0.0f);
    // The ok() test comes first because a refused position is only a placeholder, and a land test
    // on it would say nothing about the file.
    if (p.r.ok() && onLand(p.level, prop.position))
      p.r.fail(path + "/position", "expected a spot on open water, got one on land");
    p.level.props.push_back(prop);
  }
}

void readStart(Parse& p, const Json& doc) {
  const Json* s = p.r.member(doc, "", "start", false, "");
  if (!s || !p.r.object(*s, "/start", {"distanceBehind", "rowGap", "laneSpacing"})) return;
  // The current values of the grid serve as fallbacks, so a key left out keeps its default.
  // checkGridFits judges those defaults as well, even when the whole section is missing.
  StartGridData& g = p.level.start;
  g.distanceBehind = p.r.number(*s, "/start", "distanceBehind", 3, 12, g.distanceBehind);
  g.rowGap = p.r.number(*s, "/start", "rowGap", 2, 6, g.rowGap);
  g.laneSpacing = p.r.number(*s, "/start", "laneSpacing", 3, 8, g.laneSpacing);
}

// A number or an integer that may be left out: nothing when absent.
std::optional<float> optionalNumber(Parse& p, const Json& obj, const char* path, const char* key,
                                    double min, double max) {
  // An empty optional lets the reader of the level tell "not given" from a given value such as 0.
  if (!obj.contains(key)) return std::nullopt;
  return p.r.number(obj, path, key, min, max);
}
std::optional<int> optionalInteger(Parse& p, const Json& obj, const char* path, const char* key,
                                   int min, int max) {
  if (!obj.contains(key)) return std::nullopt;
  return p.r.integer(obj, path, key, min, max);
}

// The sea's keys, each optional; limits in LevelData.h.
void readSea(Parse& p, const Json& doc) {
  const Json* s = p.r.member(doc, "", "sea", false, "");
  if (!s || !p.r.object(*s, "/sea", {"waves", "seed", "customWaves", "maxVisibility", "foam"}))
    return;
  SeaData& sea = p.level.sea;
  const Json* w = p.r.member(*s, "/sea", "waves", false, "");
  // A refused "waves" object does not return here; the rest of the sea is still read, and the
  // recorded failure refuses the level at the end.
  if (w && p.r.object(*w, "/sea/waves", {"count", "amplitude", "direction", "wavelength"})) {
    sea.waveCount = optionalInteger(p, *w, "/sea/waves", "count", 1, kMaxSeaWaves);
    sea.waveAmplitude = optionalNumber(p, *w, "/sea/waves", "amplitude", 0, kMaxSeaAmplitude);
    sea.waveDirection = optionalNumber(p, *w, "/sea/waves", "direction", -360, 360);
    sea.waveLength =
        optionalNumber(p, *w, "/sea/waves", "wavelength", kMinSeaWavelength, kMaxSeaWavelength);
  }
  sea.seed = optionalInteger(p, *s, "/sea", "seed", -kMaxSeaSeed, kMaxSeaSeed);
  const Json* custom =
      p.r.array(*s, "/sea", "customWaves", 1, size_t{kMaxSeaWaves}, false, "hand-made waves");
  for (size_t i = 0; custom && i < custom->size() && p.r.ok(); ++i) {
    const std::string path = JsonReader::child("/sea/customWaves", i);
    const Json& v = (*custom)[i];
    if (!p.r.object(v, path, {"amplitude", "direction", "wavelength", "rings"})) return;
    SeaWaveData wave;
    wave.amplitude = p.r.number(v, path, "amplitude", 0, kMaxSeaAmplitude);
    wave.direction = p.r.number(v, path, "direction", -360, 360, 0.0f);
    wave.wavelength = p.r.number(v, path, "wavelength", kMinSeaWavelength, kMaxSeaWavelength);
    // The pair is stored only when given; otherwise the wave keeps its initial rings.
    if (const Json* rings = p.r.member(v, path, "rings", false, ""))
      wave.rings = readXz(p, *rings, path + "/rings");
    sea.customWaves.push_back(wave);
  }
  sea.maxVisibility = optionalNumber(p, *s, "/sea", "maxVisibility", 1, 200);
  // Stores the position in the list, from 0 for "basic" to 3 for "dense". Without the key foamType
  // is left alone, so the fallback of 0 does not pass for a choice made in the file.
  if (s->contains("foam"))
    sea.foamType = p.r.choice(*s, "/sea", "foam", {"basic", "lite", "medium", "dense"}, 0);
}

// Runs after readStart, when spacing and distances are final, and compares the grid with the
// course width at both rows.
void checkGridFits(Parse& p) {
  const StartGridData& g = p.level.start;
  float halfWidth = INFINITY;
  // The rows stand behind the start line, which on a closed lap is near its end, hence the
  // subtraction from the lap length. The narrower row decides.
  for (float behind : {g.distanceBehind, g.distanceBehind + g.rowGap})
    halfWidth = std::min(halfWidth, 0.5f * p.line.at(p.line.lapLength() - behind).width);
  // Two lanes each side of the middle, and a craft's half width beyond the outer lane.
  const float most = (halfWidth - kWallClearance - 1.0f) / 2.0f;
  if (2.0f * g.laneSpacing + kWallClearance + 1.0f > halfWidth)
    p.r.fail("/start/laneSpacing", "expected a grid that fits between the walls (lanes at most " +
                                       metres(most) + " apart here), got " + metres(g.laneSpacing));
}

// Unknown top-level keys are refused first, then the sections are read in a fixed order that must
// be kept. Opponents need the player's name from the tuning, props need the islands and shores,
// and the grid check needs the start section. Each step runs only while no failure is recorded.
bool parseDocument(const Json& doc, Parse& p) {
  if (!p.r.object(doc, "",
                  {"name", "course", "islands", "shores", "tuning", "opponents", "turns", "nitro",
                   "ramps", "obstacles", "guideLine", "props", "start", "sea"}))
    return false;
  p.level.name = p.r.text(doc, "", "name", 1, 40);
  if (p.r.ok()) readCourse(p, doc);
  // Everything after the course is placed on it, so it needs an accepted centre line.
  for (auto* step : {readIslands, readShores, readTuning, readOpponents, readTurns, readNitro,
                     readRamps, readObstacles, readGuideLine, readProps, readStart, readSea})
    if (p.r.ok()) step(p, doc);
  if (p.r.ok()) checkGridFits(p);
  return p.r.ok();
}

// `level` is replaced only when the whole document is accepted.
bool readLevel(const Json& document, JsonReader& reader, LevelData& level, std::string& error) {
  LevelData parsed;
  // Holds references to the reader and to the local level, and starts with an empty centre line.
  Parse p{reader, parsed, {}};
  if (!parseDocument(document, p)) {
    error = reader.error();
    return false;
  }
  level = std::move(parsed);
  return true;
}

// Shared by the text and file paths so that both refuse with the same words. Shifting by 10 turns
// bytes into KB: 1048576 becomes 1024.
void refuseLargeFile(JsonReader& reader) {
  reader.failFile("expected a file of at most " + std::to_string(kMaxFileBytes >> 10) +
                  " KB, got a larger one");
}

}  // namespace

// Entry for a document that is already parsed, so the size limit does not apply here.
bool parseLevel(const Json& document, const std::string& fileName, LevelData& level,
                std::string& error) {
  JsonReader reader(fileName);
  return readLevel(document, reader, level, error);
}

bool readLevelText(std::string_view text, const std::string& fileName, LevelData& level,
                   std::string& error) {
  JsonReader reader(fileName);
  Json document;
  // The size is tested before parsing, so an oversized text costs no parse. A text of exactly
  // kMaxFileBytes is still accepted.
  if (text.size() > kMaxFileBytes)
    refuseLargeFile(reader);
  else
    reader.parse(text, document);
  if (!reader.ok()) {
    error = reader.error();
    return false;
  }
  return readLevel(document, reader, level, error);
}

bool loadLevel(const std::string& path, LevelData& level, std::string& error) {
  // Messages are headed by the bare file name; the full path is used for reading and in the
  // messages about a file that could not be read.
  const std::string fileName = std::filesystem::path(path).filename().string();
  // Only a regular file is read (a FIFO would hold the start for good), and a file past the
  // limit is refused without being read whole.
  std::string text, why;
  switch (engine::files::readWhole(path, kMaxFileBytes, text, why)) {
    case engine::files::ReadResult::Read:
      return readLevelText(text, fileName, level, error);
    case engine::files::ReadResult::TooLarge: {
      JsonReader reader(fileName);
      refuseLargeFile(reader);
      error = reader.error();
      return false;
    }
    case engine::files::ReadResult::Missing:
      error = JsonReader::printable(fileName + ": cannot open " + path);
      return false;
    case engine::files::ReadResult::Refused:
      error = JsonReader::printable(fileName + ": " + path + " " + why);
      return false;
  }
  // The results listed above all return inside the switch; only a value outside them gets here.
  return false;
}

// Build indices count on from kFirstRaceBuildIndex, which itself maps to "level1.json". A lower
// index is not a race and gives an empty string.
std::string levelFileName(int buildIndex) {
  if (buildIndex < kFirstRaceBuildIndex) return {};
  return "level" + std::to_string(buildIndex - kFirstRaceBuildIndex + 1) + ".json";
}

// Splits the level files of a folder into those that can be played in sequence and the rest. The
// files 1, 2, 4 and 5 give files = level1, level2 and unplayed = level4, level5, because a gap
// ends the sequence.
LevelFolder findLevelFiles(const std::string& directory) {
  // "level<N>.json" with N written as levelFileName writes it: 1 or more, no leading zero.
  std::vector<int> numbers;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception, and the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    constexpr std::string_view kPrefix = "level", kSuffix = ".json";
    // Requiring more than the ten characters of prefix and suffix rules out "level.json" and
    // guarantees at least one character between them, so digits[0] below exists.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
      continue;
    const std::string_view digits(name.data() + kPrefix.size(),
                                  name.size() - kPrefix.size() - kSuffix.size());
    int number = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for int sets status, and "level1a.json" leaves end short of the last
    // character. The test of the first character refuses "level01.json" and also a minus sign,
    // which from_chars would accept.
    if (status != std::errc() || end != digits.data() + digits.size() || digits[0] < '1' ||
        digits[0] > '9')
      continue;
    if (entry.is_regular_file(ec)) numbers.push_back(number);
  }
  // Directory order is unspecified, and the search for gaps needs rising numbers. Sorting numbers
  // and not names puts level10 after level9.
  std::sort(numbers.begin(), numbers.end());
  LevelFolder folder;
  for (int number : numbers) {
    const std::string name = "level" + std::to_string(number) + ".json";
    // The next number expected is one more than the count of files taken. Once one has gone to
    // unplayed, all later ones follow it.
    const bool next =
        folder.unplayed.empty() && number == static_cast<int>(folder.files.size()) + 1;
    (next ? folder.files : folder.unplayed).push_back(name);
  }
  return folder;
}

}  // namespace content
