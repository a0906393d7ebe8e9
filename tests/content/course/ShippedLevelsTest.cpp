// Every level that ships loads, and its layout is one a race can be run on. The checks work
// from the layout's geometry, not from the builder's own bookkeeping.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace content {
namespace {

struct Shipped {
  LevelData level;
  CourseLayout layout;
};

Shipped load(const std::string& file) {
  Shipped s;
  std::string error;
  EXPECT_TRUE(loadLevel(std::string(WR_LEVEL_SOURCE_DIR) + "/" + file, s.level, error)) << error;
  s.layout = buildCourseLayout(s.level);
  return s;
}

class ShippedLevel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    file_ = levelFileName(GetParam());
    s_ = load(file_);
    ASSERT_FALSE(s_.layout.centreLine.empty()) << file_;
  }
  const CentreLine& line() const { return s_.layout.centreLine; }
  CourseStation stationOf(const glm::vec3& p) const {
    return line().at(line().project(p).distance);
  }
  // Level distance from p to the nearest land; infinite without land.
  float landGap(const glm::vec3& p) const {
    float gap = INFINITY;
    for (const auto* lands : {&s_.layout.islands, &s_.layout.shores})
      for (const ConvexFootprint& f : *lands) gap = std::min(gap, f.distanceTo({p.x, p.z}));
    return gap;
  }
  // On the sea, inside the walls by `keepOff` and off every island.
  void expectOnWater(const glm::vec3& p, float keepOff, const std::string& what) const {
    EXPECT_EQ(p.y, 0.0f) << what;
    const CourseProjection at = line().project(p);
    EXPECT_LE(std::abs(at.lateral), 0.5f * line().at(at.distance).width - keepOff) << what;
    EXPECT_GT(landGap(p), 0.0f) << what;
  }
  // Heading change in degrees from distance a forward to b, summed over stations.
  float turnBetween(float a, float b) const {
    const float span = line().aheadOf(a, b);
    float sum = 0.0f;
    for (float d = 0.0f; d < span; d += 1.0f)
      sum += engine::math::deltaAngle(line().headingAt(a + d), line().headingAt(a + d + 1.0f));
    return sum;
  }

  std::string file_;
  Shipped s_;
};

TEST_P(ShippedLevel, CourseHasTheAgreedSizeShapeAndTuning) {
  const LevelData& lv = s_.level;
  EXPECT_GE(line().lapLength(), 500.0f);
  EXPECT_LE(line().lapLength(), 900.0f);
  for (const CoursePoint& p : lv.points) {
    EXPECT_GE(p.width, 24.0f);
    EXPECT_LE(p.width, 40.0f);
  }
  // Left and right bends, and a chicane: a bend straight into one the other way.
  float mostLeft = 0.0f, mostRight = 0.0f;
  bool chicane = false;
  for (float d = 0.0f; d < line().lapLength(); d += 5.0f) {
    const float here = turnBetween(d, d + 40.0f), next = turnBetween(d + 40.0f, d + 80.0f);
    mostLeft = std::min(mostLeft, here);
    mostRight = std::max(mostRight, here);
    chicane = chicane || (here * next < 0.0f && std::min(std::abs(here), std::abs(next)) > 15.0f);
  }
  EXPECT_LT(mostLeft, -25.0f);
  EXPECT_GT(mostRight, 25.0f);
  EXPECT_TRUE(chicane);
  // One lap turns the craft round once, whichever way the course is driven.
  EXPECT_NEAR(std::abs(turnBetween(0.0f, line().lapLength() - 0.5f)), 360.0f, 5.0f);

  EXPECT_EQ(lv.totalLapCount, 2);
  EXPECT_GE(lv.player.moveSpeed, 14.0f);
  EXPECT_LE(lv.player.moveSpeed, 18.0f);
  const float raceSeconds = lv.totalLapCount * line().lapLength() / lv.player.moveSpeed;
  EXPECT_GE(raceSeconds, 80.0f);
  EXPECT_LE(raceSeconds, 110.0f);
  EXPECT_GE(lv.player.nosModifier, 1.5f);
  EXPECT_LE(lv.player.nosModifier, 1.8f);
  EXPECT_GE(lv.player.rotationSpeed, 90.0f);
  EXPECT_LE(lv.player.rotationSpeed, 120.0f);
  EXPECT_EQ(lv.player.name, "You");
  ASSERT_EQ(lv.opponents.size(), 4u);
  std::set<std::string> names{lv.player.name};
  for (const OpponentData& o : lv.opponents) {
    names.insert(o.name);
    EXPECT_LE(o.name.size(), 8u);
    EXPECT_GT(o.startSpeed, o.moveSpeed);
    EXPECT_GE(o.moveSpeed, 13.0f);
    EXPECT_LE(o.moveSpeed, 17.0f);
    EXPECT_LE(std::abs(o.moveSpeed - lv.player.moveSpeed), 2.0f);
    // The heading turns by rotationSpeed^2 x frame time per frame (a turn, then a smoothing
    // by the same rate): below about 8 an opponent cannot take the course's bends.
    EXPECT_GE(o.rotationSpeed, 8.0f);
    EXPECT_LE(o.rotationSpeed, 12.0f);
  }
  EXPECT_EQ(names.size(), 5u);
  EXPECT_GE(lv.ramps.size(), 2u);
  EXPECT_GE(lv.obstacles.size(), 3u);
}

TEST_P(ShippedLevel, LandKeepsClearOfTheCourseAndSomeOfItLiesInsideTheLoop) {
  ASSERT_FALSE(s_.layout.islands.empty());
  for (const auto* lands : {&s_.layout.islands, &s_.layout.shores})
    for (const ConvexFootprint& f : *lands) {
      ASSERT_FALSE(f.empty());
      for (const CourseStation& st : line().stations())
        EXPECT_GE(f.distanceTo({st.position.x, st.position.z}), 0.5f * st.width + 3.9f);
    }
  // Inside the loop: the centre line winds once around the island.
  int inside = 0;
  for (const ConvexFootprint& f : s_.layout.islands) {
    const glm::vec2 c = f.centroid();
    float winding = 0.0f;
    const auto& st = line().stations();
    for (size_t i = 0; i < st.size(); ++i) {
      const glm::vec3& a = st[i].position;
      const glm::vec3& b = st[(i + 1) % st.size()].position;
      winding += engine::math::deltaAngle(engine::math::yawOf({a.x - c.x, 0, a.z - c.y}),
                                          engine::math::yawOf({b.x - c.x, 0, b.z - c.y}));
    }
    inside += std::abs(winding) > 180.0f;
  }
  EXPECT_GE(inside, 1);
  EXPECT_LT(inside, static_cast<int>(s_.layout.islands.size()));  // and some outside
}

TEST_P(ShippedLevel, CheckpointsCrossTheWholeCourseEveryTwentyToThirtyMetres) {
  const auto& cps = s_.layout.checkpoints;
  ASSERT_GE(cps.size(), 2u);
  EXPECT_LT(line().project(cps.front().volume.centre).gap, 0.05f);
  EXPECT_NEAR(std::min(line().project(cps.front().volume.centre).distance,
                       line().lapLength() - line().project(cps.front().volume.centre).distance),
              0.0f, 0.5f);
  for (size_t i = 0; i < cps.size(); ++i) {
    const OrientedBox& box = cps[i].volume;
    const float here = line().project(box.centre).distance;
    const float next = line().project(cps[(i + 1) % cps.size()].volume.centre).distance;
    const float gap = line().aheadOf(here, next);
    EXPECT_GE(gap, 20.0f) << i;
    EXPECT_LE(gap, 30.0f) << i;
    // The box's two ends reach the walls: they project beyond half the width.
    const CourseStation st = line().at(here);
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 end = box.centre + box.right() * (side * box.halfExtents.x);
      EXPECT_GE(std::abs(line().project(end).lateral), 0.5f * st.width) << i;
    }
    EXPECT_GT(glm::dot(box.forward(), st.tangent), 0.99f);
    EXPECT_GT(box.halfExtents.y, 1.0f);
  }
}

TEST_P(ShippedLevel, WallsRunAlongBothEdges) {
  const auto& walls = s_.layout;
  ASSERT_EQ(walls.leftWall.points.size(), line().stations().size());
  ASSERT_EQ(walls.rightWall.points.size(), line().stations().size());
  EXPECT_TRUE(walls.leftWall.closed && walls.rightWall.closed);
  for (size_t i = 0; i < line().stations().size(); i += 7) {
    const float half = 0.5f * line().stations()[i].width;
    EXPECT_NEAR(line().project(walls.leftWall.points[i]).lateral, half, 0.2f);
    EXPECT_NEAR(line().project(walls.rightWall.points[i]).lateral, -half, 0.2f);
  }
}

// A line of floats just outside each wall, all the way round with no long gap (the outer side
// of a curve spreads them a little), on open water.
TEST_P(ShippedLevel, FloatsLineBothEdgesAllTheWayRound) {
  const std::vector<glm::vec3>& floats = s_.layout.edgeFloats;
  ASSERT_GE(floats.size(), 2 * static_cast<size_t>(line().lapLength() / 4.0f));
  ASSERT_EQ(floats.size() % 2, 0u);
  for (const int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "left" : "right");
    float widest = 0.0f;
    for (size_t i = static_cast<size_t>(side); i < floats.size(); i += 2) {
      const glm::vec3& f = floats[i];
      const CourseProjection at = line().project(f);
      const float outside = 0.5f * line().at(at.distance).width + layout::kEdgeFloatOffset;
      EXPECT_NEAR(at.lateral, side == 0 ? outside : -outside, 0.2f) << i;
      EXPECT_GT(landGap(f), 1.0f) << i;
      const glm::vec3& next = floats[(i + 2) % floats.size()];
      widest = std::max(widest, glm::distance(f, next));
    }
    EXPECT_LE(widest, 2.0f * layout::kEdgeFloatSpacing);
  }
}

TEST_P(ShippedLevel, PickupsRampsAndObstaclesLieOnOpenWaterInsideTheWalls) {
  const CourseLayout& L = s_.layout;
  for (int c = 0; c < 2; ++c)
    for (const glm::vec3& p : L.canisters[static_cast<size_t>(c)].spots)
      expectOnWater(p, 1.0f, "canister spot");
  for (const RampPlacement& r : L.ramps) {
    expectOnWater(r.position, 0.5f * std::hypot(r.size.x, r.size.z), "ramp");
    EXPECT_LE(std::abs(engine::math::deltaAngle(r.yawDegrees, line().headingAt(r.distance))),
              45.0f);
  }
  for (const ObstaclePlacement& o : L.obstacles) expectOnWater(o.position, 1.0f, "obstacle");
  for (const glm::vec3& b : L.edgeBuoys) EXPECT_GT(landGap(b), 1.0f);
  for (const PropPlacement& p : L.props) EXPECT_GT(landGap(p.position), 2.0f) << "prop";
}

TEST_P(ShippedLevel, CanistersAreMetAlternatelyAndBackInTimeForTheNextPass) {
  struct Spot {
    float distance;
    int canister, index;
  };
  std::vector<Spot> spots;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 3; ++i)
      spots.push_back(
          {line()
               .project(s_.layout.canisters[static_cast<size_t>(c)].spots[static_cast<size_t>(i)])
               .distance,
           c, i});
  std::sort(spots.begin(), spots.end(),
            [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
  // A canister starts on spot 0 and moves on to its next spot 2 s after each pickup, so the
  // player meets A1 B1 A2 B2 A3 B3 from the start line, lap after lap.
  const auto first = std::find_if(spots.begin(), spots.end(),
                                  [](const Spot& s) { return s.canister == 0 && s.index == 0; });
  std::rotate(spots.begin(), first, spots.end());
  for (size_t k = 0; k < spots.size(); ++k) {
    EXPECT_EQ(spots[k].canister, static_cast<int>(k % 2)) << k;
    EXPECT_EQ(spots[k].index, static_cast<int>(k / 2)) << k;
  }
  // Between one spot of a canister and its next, the player is away for more than the 2 s
  // the canister is hidden, even boosted.
  const float boosted = s_.level.player.moveSpeed * s_.level.player.nosModifier * 1.25f;
  for (size_t k = 0; k < spots.size(); ++k)
    EXPECT_GT(line().aheadOf(spots[k].distance, spots[(k + 2) % spots.size()].distance),
              2.0f * boosted);
}

TEST_P(ShippedLevel, StartGridWaitsBehindTheLapLineFacingForward) {
  const CourseLayout& L = s_.layout;
  const float lapLine = line().project(L.lapLine.centre).distance;
  const float lastCheckpoint = line().project(L.checkpoints.back().volume.centre).distance;
  // Distance covered in the 2 s before the lap line is armed: the player eases from 0 to
  // moveSpeed over 0.75 s (u(2-u)), which covers half as far as full speed would.
  const float playerReach = s_.level.player.moveSpeed * (0.5f * 0.75f + (2.0f - 0.75f));
  std::set<std::pair<int, int>> cells;
  for (size_t i = 0; i < L.grid.size(); ++i) {
    const GridSlot& g = L.grid[i];
    expectOnWater(g.position, 1.5f, "grid slot");
    const float behind = line().aheadOf(line().project(g.position).distance, lapLine);
    EXPECT_GT(behind, L.lapLine.halfExtents.z + 2.0f) << i;  // a craft's length clear
    const float reach = i == 0 ? playerReach : 2.0f * s_.level.opponents[i - 1].startSpeed;
    EXPECT_LT(behind + 3.0f, reach) << i;
    // No checkpoint between the grid and the lap line, so every racer starts level.
    EXPECT_LT(behind, line().aheadOf(lastCheckpoint, lapLine)) << i;
    EXPECT_GT(glm::dot(engine::math::yawDirection(g.yawDegrees), stationOf(g.position).tangent),
              0.99f);
    cells.insert(
        {static_cast<int>(std::round(g.position.x)), static_cast<int>(std::round(g.position.z))});
    for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::length(g.position - L.grid[j].position), 3.0f);
  }
}

TEST_P(ShippedLevel, TurnSignsStandBeforeTheirCurveAndPointItsWay) {
  ASSERT_FALSE(s_.layout.turnSigns.empty());
  for (const TurnSign& sign : s_.layout.turnSigns) {
    const float apex = line().pointDistance(sign.curvePoint);
    const float turn = turnBetween(apex - 15.0f, apex + 15.0f);
    EXPECT_GT(std::abs(turn), 5.0f) << "point " << sign.curvePoint << " is hardly a curve";
    EXPECT_EQ(sign.direction, turn > 0.0f ? TurnDirection::Right : TurnDirection::Left)
        << "point " << sign.curvePoint;
    const float ahead = line().aheadOf(line().project(sign.volume.centre).distance, apex);
    EXPECT_GE(ahead, 10.0f);
    EXPECT_LE(ahead, 330.0f);
    EXPECT_GE(sign.volume.halfExtents.x, 0.5f * stationOf(sign.volume.centre).width);
  }
}

TEST_P(ShippedLevel, GuideLineRidesInsideTheCourseOverItsStretch) {
  const GuideLine& g = s_.layout.guideLine;
  ASSERT_GE(g.line.points.size(), 20u);
  for (const glm::vec3& p : g.line.points) expectOnWater(p, 0.5f * g.width, "guide line");
  for (size_t i = 0; i + 1 < g.line.points.size(); ++i) {
    EXPECT_LE(glm::length(g.line.points[i + 1] - g.line.points[i]), 2.5f);
    EXPECT_TRUE(g.volumes[i].contains(g.line.points[i]));
    EXPECT_TRUE(g.volumes[i].contains(g.line.points[i + 1]));
  }
}

TEST_P(ShippedLevel, WaypointLoopsAreFullAndInsideTheCourse) {
  ASSERT_EQ(s_.layout.waypointLoops.size(), 4u);
  for (const auto& loop : s_.layout.waypointLoops) {
    ASSERT_GE(loop.size(), 3u);
    // Opponents aim anywhere within 4 m of a waypoint: that circle stays on the mesh's band,
    // which ends the band's inset and an agent radius inside the walls.
    for (const glm::vec3& w : loop)
      expectOnWater(w, layout::kAimRadius + layout::kNavInset + layout::kNavAgentRadius,
                    "waypoint");
    float covered = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i)
      covered += line().aheadOf(line().project(loop[i]).distance,
                                line().project(loop[(i + 1) % loop.size()]).distance);
    EXPECT_NEAR(covered, line().lapLength(), 1.0f);  // once round, in driving order
  }
}

// The mesh the opponents race on: the course band baked with the bake's defaults, and each
// ramp cut out as the race level places it (a box 3 m tall over the footprint).
std::unique_ptr<engine::nav::NavMesh> racedMesh(const CourseLayout& layout) {
  std::string error;
  auto mesh = engine::nav::NavMesh::bake(layout.nav.meshInput(), {}, &error);
  EXPECT_TRUE(mesh) << error;
  if (!mesh) return mesh;
  for (const RampPlacement& ramp : layout.ramps)
    EXPECT_TRUE(mesh->addBoxObstacle(ramp.position + glm::vec3(0.0f, 1.0f, 0.0f),
                                     {0.5f * ramp.size.x, 1.5f, 0.5f * ramp.size.z},
                                     ramp.yawDegrees));
  mesh->update();
  return mesh;
}

TEST(NavAgent, TheLayoutKeepsAimsOffTheMeshEdgeByTheBakesAgentRadius) {
  const engine::nav::NavMeshSettings bake;
  EXPECT_FLOAT_EQ(layout::kNavAgentRadius, static_cast<float>(bake.walkableRadius) * bake.cellSize);
}

// Wherever an opponent aims around a waypoint, the path from the waypoint before reaches it:
// no aim falls in a ramp's cut-out or off the edge of the mesh.
TEST_P(ShippedLevel, EveryAimAroundAWaypointIsReachedByAPath) {
  const auto mesh = racedMesh(s_.layout);
  ASSERT_TRUE(mesh);
  std::vector<glm::vec2> disc;  // offsets covering the 4 m aim circle, rim included
  for (float x = -4.0f; x <= 4.0f; x += 1.0f)
    for (float z = -4.0f; z <= 4.0f; z += 1.0f)
      if (std::hypot(x, z) <= 4.0f) disc.push_back({x, z});
  for (int k = 0; k < 24; ++k) {
    const float a = engine::math::kPi * static_cast<float>(k) / 12.0f;
    disc.push_back(layout::kAimRadius * glm::vec2(std::cos(a), std::sin(a)));
  }
  engine::nav::NavPath path;
  for (size_t i = 0; i < s_.layout.waypointLoops.size(); ++i) {
    const auto& loop = s_.layout.waypointLoops[i];
    for (size_t k = 0; k < loop.size(); ++k) {
      const glm::vec3 from = loop[(k + loop.size() - 1) % loop.size()];
      int missed = 0;
      for (const glm::vec2 d : disc)
        missed += mesh->calculatePath(from, loop[k] + glm::vec3(d.x, 0.0f, d.y), path) !=
                  engine::nav::PathStatus::Complete;
      EXPECT_EQ(missed, 0) << "loop " << i << ", waypoint " << k << " at "
                           << line().project(loop[k]).distance << " m";
    }
  }
}

TEST_P(ShippedLevel, NavigationInputCoversTheCourseWithUpwardTriangles) {
  const NavBakeInput& nav = s_.layout.nav;
  ASSERT_EQ(nav.triangles.size() % 3, 0u);
  auto vertex = [&](size_t k) { return nav.vertices[static_cast<size_t>(nav.triangles[k])]; };
  for (size_t t = 0; t < nav.triangles.size(); t += 3)
    EXPECT_GT(glm::cross(vertex(t + 1) - vertex(t), vertex(t + 2) - vertex(t)).y, 0.0f);
  auto covered = [&](glm::vec3 p) {
    for (size_t t = 0; t < nav.triangles.size(); t += 3) {
      const glm::vec3 a = vertex(t), b = vertex(t + 1), c = vertex(t + 2);
      auto side = [&](glm::vec3 u, glm::vec3 v) { return glm::cross(v - u, p - u).y; };
      // The probes sit on the edges between quads: allow for rounding there.
      if (side(a, b) >= -1e-2f && side(b, c) >= -1e-2f && side(c, a) >= -1e-2f) return true;
    }
    return false;
  };
  // Wall to wall, less the inset, and never past a wall: a craft on the mesh stays on course.
  for (size_t i = 0; i < line().stations().size(); i += 11) {
    const CourseStation& st = line().stations()[i];
    const float inside = 0.5f * st.width - layout::kNavInset - 0.1f;
    for (float f : {-1.0f, 0.0f, 1.0f})
      EXPECT_TRUE(covered(st.position + st.left * (f * inside))) << st.distance;
    for (float f : {-1.0f, 1.0f})
      EXPECT_FALSE(covered(st.position + st.left * (f * 0.5f * st.width))) << st.distance;
  }
  EXPECT_EQ(nav.blocked.size(), s_.layout.islands.size() + s_.layout.shores.size());
  // The sea reaches past everything that is placed.
  for (const glm::vec3& p : s_.layout.leftWall.points) {
    EXPECT_GT(p.x, s_.layout.water.min.x);
    EXPECT_LT(p.z, s_.layout.water.max.y);
  }
}

INSTANTIATE_TEST_SUITE_P(BuildIndices, ShippedLevel, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return "level" + std::to_string(info.param - 1); });

}  // namespace
}  // namespace content
