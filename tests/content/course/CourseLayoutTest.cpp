#include "content/course/CourseLayout.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "LevelFixture.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Math.h"

namespace content {
namespace {

using nlohmann::json;

LevelData parse(const json& doc) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(parseLevel(doc, "ring.json", level, error)) << error;
  return level;
}

struct SignCase {
  const char* name;
  bool clockwise;
  json direction;  // null: from the bend
  TurnDirection expected;
};

class TurnSignDirection : public ::testing::TestWithParam<SignCase> {};

TEST_P(TurnSignDirection, ComesFromTheBendUnlessTheFileSetsIt) {
  const SignCase& c = GetParam();
  json doc = test::ringLevel(c.clockwise);
  if (!c.direction.is_null()) doc["turns"][0]["direction"] = c.direction;
  doc["turns"][0]["lead"] = 40;
  const CourseLayout layout = buildCourseLayout(parse(doc));
  ASSERT_EQ(layout.turnSigns.size(), 1u);
  const TurnSign& sign = layout.turnSigns[0];
  EXPECT_EQ(sign.direction, c.expected);
  // A ring bends all the way round: the curve reaches back 200 m from the apex and the
  // sign stands `lead` metres before that, across the whole course.
  const CentreLine& line = layout.centreLine;
  EXPECT_NEAR(line.aheadOf(sign.distance, line.pointDistance(3)), 240.0f, 2.0f);
  EXPECT_NEAR(sign.volume.halfExtents.x, 15.0f + layout::kWallOverlap, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnSignDirection,
    ::testing::Values(SignCase{"clockwiseBendsRight", true, nullptr, TurnDirection::Right},
                      SignCase{"counterClockwiseBendsLeft", false, nullptr, TurnDirection::Left},
                      SignCase{"fileOverridesTheBend", true, "left", TurnDirection::Left}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseLayout, CanistersTakeTheSpotsInTurn) {
  const LevelData level = parse(test::ringLevel());
  const CourseLayout layout = buildCourseLayout(level);
  for (int i = 0; i < kNitroSpotCount; ++i) {
    const NitroCanister& c = layout.canisters[static_cast<size_t>(i % 2)];
    const size_t slot = static_cast<size_t>(i / 2);
    EXPECT_NEAR(c.distances[slot], level.nitroSpots[static_cast<size_t>(i)].at, 1e-3f) << i;
    const CourseProjection at = layout.centreLine.project(c.spots[slot]);
    EXPECT_NEAR(at.lateral, level.nitroSpots[static_cast<size_t>(i)].offset, 0.05f) << i;
  }
}

TEST(CourseLayout, GuideLineCutsTowardTheInsideOfTheBend) {
  struct Case {
    bool clockwise;
    double pull;
    float insideSign;  // sign of the lateral offset of the line; 0 on the centre line
  } cases[] = {{true, 0.8, -1.0f}, {false, 0.8, 1.0f}, {true, 0.0, 0.0f}};
  for (const Case& c : cases) {
    json doc = test::ringLevel(c.clockwise);
    doc["guideLine"]["pull"] = c.pull;
    const CourseLayout layout = buildCourseLayout(parse(doc));
    const GuideLine& g = layout.guideLine;
    ASSERT_GE(g.line.points.size(), 2u);
    EXPECT_NEAR(layout.centreLine.project(g.line.points.front()).distance, 100.0f, 0.5f);
    EXPECT_NEAR(layout.centreLine.project(g.line.points.back()).distance, 250.0f, 0.5f);
    for (const glm::vec3& p : g.line.points) {
      const float lateral = layout.centreLine.project(p).lateral;
      if (c.insideSign == 0.0f)
        EXPECT_NEAR(lateral, 0.0f, 0.05f);
      else
        EXPECT_GT(lateral * c.insideSign, 3.0f);
      // The ridden band stays inside the walls.
      EXPECT_LT(std::abs(lateral) + 0.5f * g.width, 15.0f);
    }
    ASSERT_EQ(g.volumes.size(), g.line.points.size() - 1);
    for (size_t i = 0; i + 1 < g.line.points.size(); ++i) {
      EXPECT_TRUE(g.volumes[i].contains(g.line.points[i]));
      EXPECT_TRUE(g.volumes[i].contains(g.line.points[i + 1]));
    }
  }
}

// Opponents aim anywhere within 4 m of a waypoint; a ramp cuts its footprint, grown by the
// agent's radius, out of the navigation mesh. No aim may fall in a cut-out (the path to it
// would end short), with the mesh's rounding to spare, and the loops keep their order.
TEST(CourseLayout, WaypointsKeepTheirAimsClearOfTheRampsCutOuts) {
  struct Case {
    const char* name;
    json ramps;
    json lane;  // every derived loop in it; null: the default lanes
  };
  const Case cases[] = {
      {"default ramps down the middle", json::array({{{"at", 120}}, {{"at", 420}, {"offset", 4}}}),
       0.0},
      {"no room beside a wide ramp", json::array({{{"at", 200}, {"width", 12}}}), nullptr},
      {"a long ramp", json::array({{{"at", 300}, {"length", 10}}}), 0.3},
      {"turned ramps off the middle",
       json::array({{{"at", 100}, {"offset", -4}, {"yaw", 30}},
                    {{"at", 400}, {"offset", 5}, {"yaw", -30}, {"width", 4}}}),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = test::ringLevel();
    doc["ramps"] = c.ramps;
    for (auto& o : doc["opponents"]) {
      o.erase("waypoints");
      if (!c.lane.is_null()) o["lane"] = c.lane;
    }
    const CourseLayout layout = buildCourseLayout(parse(doc));
    const CentreLine& line = layout.centreLine;
    ASSERT_EQ(layout.ramps.size(), c.ramps.size());
    for (const auto& loop : layout.waypointLoops) {
      for (size_t k = 0; k < loop.size(); ++k) {
        const glm::vec3& w = loop[k];
        for (const auto& ramp : layout.ramps) {
          OrientedBox cutOut;
          cutOut.centre = ramp.position;
          cutOut.yawDegrees = ramp.yawDegrees;
          cutOut.halfExtents = {0.5f * ramp.size.x + 1.0f, 10.0f, 0.5f * ramp.size.z + 1.0f};
          const glm::vec3 p = cutOut.toLocal(w);
          const float gap = std::hypot(std::max(0.0f, std::abs(p.x) - cutOut.halfExtents.x),
                                       std::max(0.0f, std::abs(p.z) - cutOut.halfExtents.z));
          EXPECT_GE(gap, layout::kAimRadius + 0.9f) << "waypoint " << k;
        }
        // Driving order: each waypoint a little ahead of the one before.
        const glm::vec3& before = loop[(k + loop.size() - 1) % loop.size()];
        const float step =
            line.aheadOf(line.project(before).distance, line.project(w).distance);
        EXPECT_GT(step, 0.0f) << "waypoint " << k;
        EXPECT_LT(step, 0.5f * line.lapLength()) << "waypoint " << k;
      }
    }
  }
}

TEST(CourseLayout, DerivedWaypointLoopsFollowTheCourseInTheirLanes) {
  json doc = test::ringLevel();
  for (auto& o : doc["opponents"]) o.erase("waypoints");
  doc["opponents"][3]["lane"] = -1.0;
  const CourseLayout layout = buildCourseLayout(parse(doc));
  ASSERT_EQ(layout.waypointLoops.size(), 4u);
  const float room = 15.0f - layout::kWaypointClearance;
  // Lane -1 would have the opponent aim off the edge of the mesh: it is held where the aims
  // still fit.
  const float aimRoom = 15.0f - layout::kAimWallClearance;
  const float expectedLane[] = {0.45f, -0.45f, 0.15f, -1.0f};
  for (size_t i = 0; i < 4; ++i) {
    const auto& loop = layout.waypointLoops[i];
    ASSERT_GE(loop.size(), 3u);
    float last = -1.0f;
    for (const glm::vec3& w : loop) {
      const CourseProjection at = layout.centreLine.project(w);
      bool nearRamp = false;  // those step aside, see below
      for (const auto& ramp : layout.ramps)
        nearRamp |= glm::distance(ramp.position, w) < 0.5f * ramp.size.z + 11.0f;
      if (!nearRamp) {
        EXPECT_NEAR(at.lateral, std::clamp(expectedLane[i] * room, -aimRoom, aimRoom), 0.05f);
      }
      if (&w != &loop.back()) {
        EXPECT_GT(at.distance, last);  // driving order, ending on the lap line
        last = at.distance;
      }
    }
    // The first waypoint lies ahead of the start, the last one on the lap line.
    EXPECT_LT(layout.centreLine.aheadOf(0.0f, layout.centreLine.project(loop.front()).distance),
              layout::kWaypointSpacing + 3.0f);
  }
}

TEST(CourseLayout, TriggerBoxesSpanTheCourseAndFaceAlongIt) {
  const CourseLayout layout = buildCourseLayout(parse(test::ringLevel()));
  const CentreLine& line = layout.centreLine;
  std::vector<OrientedBox> boxes{layout.lapLine};
  for (const Checkpoint& c : layout.checkpoints) boxes.push_back(c.volume);
  for (const OrientedBox& box : boxes) {
    const CourseProjection at = line.project(box.centre);
    EXPECT_LT(at.gap, 0.05f);
    EXPECT_GT(glm::dot(box.forward(), line.at(at.distance).tangent), 0.999f);
    // Both walls at this station fall inside the box.
    const CourseStation s = line.at(at.distance);
    EXPECT_TRUE(box.contains(s.position + s.left * (0.5f * s.width - 0.01f)));
    EXPECT_TRUE(box.contains(s.position - s.left * (0.5f * s.width - 0.01f)));
    EXPECT_FALSE(box.contains(s.position + s.left * (0.5f * s.width + 2.0f)));
  }
}

}  // namespace
}  // namespace content
