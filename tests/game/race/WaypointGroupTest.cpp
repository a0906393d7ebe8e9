// The waypoint group: numbering and deleting, the next and the closest waypoint with and
// without reverse and loop, destinations inside the radius, the race flag, the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/race/WaypointGizmos.h"
#include "game/race/WaypointGroup.h"

using Skerry::Waypoint;
using Skerry::WaypointGroup;

namespace {

struct Waypoints : ::testing::Test {
  engine::Runtime r;
  WaypointGroup* group = nullptr;

  void SetUp() override {
    group = &r.createObject("Group").addComponent<WaypointGroup>();
    group->WaypointGroupID = 7;
    group->NextWPradius = 2.0f;
  }
  // Places the group's object at each point and makes a waypoint there, as the editor does.
  void lay(const std::vector<glm::vec3>& points) {
    for (const glm::vec3& p : points) {
      group->transform().setPosition(p);
      group->CreateWaypoint();
    }
  }
  // Five waypoints along +z, 10 m apart.
  void layLine() { lay({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}}); }
};

TEST_F(Waypoints, CreatedWhereTheGroupStandsNumberedInOrder) {
  layLine();
  ASSERT_EQ(group->WPs.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(group->WPs[i], Waypoint({0, 0, 10.0f * i}, 2.0f, i, 7));
    EXPECT_EQ(group->GetWaypoint(i), group->WPs[i]);
  }
  EXPECT_EQ(WaypointGroup::Instance(), group);
}

TEST_F(Waypoints, TheNextAfterTheLastIsTheFirstLoopOrNot) {
  layLine();
  for (const bool loop : {false, true}) {
    group->Loop = loop;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(group->GetNextWaypoint(group->WPs[i]).WPnumber, (i + 1) % 5) << "loop " << loop;
    EXPECT_EQ(group->GetNextWaypoint(Waypoint({5, 5, 5}, 1, 3, 2)).WPnumber, 0)
        << "one not in the list gives the first";
  }
}

TEST_F(Waypoints, TheClosestOfTheTwoNearestIsTheOneFurtherAlong) {
  layLine();
  struct Case {
    glm::vec3 boat;
    bool reverse, loop;
    int expected;
  };
  const Case cases[] = {
      // Just past waypoint 3 and nearest to it, 4 second nearest: 4, or 3 driving backwards.
      {{0, 0, 31}, false, false, 4},
      {{0, 0, 31}, true, false, 3},
      // Just before 3, with 2 second nearest: 3 either way (driving backwards: the nearest).
      {{0, 0, 29}, false, false, 3},
      {{0, 0, 29}, true, false, 3},
      // Equal distances keep list order: 1 then 2, so 2.
      {{0, 0, 15}, false, false, 2},
      // Past the end of an open course: the last one.
      {{0, 0, 60}, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.boat.z << " reverse " << c.reverse);
    group->reverse = c.reverse;
    group->Loop = c.loop;
    EXPECT_EQ(group->GetClosestWaypoint(c.boat).WPnumber, c.expected);
  }
}

TEST_F(Waypoints, OnAClosedLoopTheFirstComesAfterTheLast) {
  // A square driven 0 (0, 0) -> 1 (0, 40) -> 2 (40, 40) -> 3 (40, 0) -> 0; on its last leg the
  // two nearest waypoints are 0 and 3.
  lay({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}});
  struct Case {
    glm::vec3 boat;
    bool loop;
    int expected;
  };
  const Case cases[] = {
      {{32, 0, 0}, true, 0},  // just past 3: ahead is 0, not 3 behind
      {{8, 0, 0}, true, 0},   // nearly at 0: still 0, not 3 far behind
      {{8, 0, 0}, false, 3},  // an open course has no leg from 3 to 0: the later number
      {{40, 0, 8}, true, 3},  // before 3 on the leg from 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.boat.x << ", " << c.boat.z << " loop " << c.loop);
    group->Loop = c.loop;
    EXPECT_EQ(group->GetClosestWaypoint(c.boat).WPnumber, c.expected);
  }
}

TEST_F(Waypoints, DeletingTakesTheNewestAndNumbersNeverRepeat) {
  layLine();
  group->DeleteLastWaypoint();
  ASSERT_EQ(group->WPs.size(), 4u);
  EXPECT_EQ(group->WPs.back().WPnumber, 3);
  lay({{5, 0, 5}});
  EXPECT_EQ(group->WPs.back().WPnumber, 4);
  group->DeleteAllWaypoints();
  EXPECT_TRUE(group->WPs.empty());
  group->DeleteLastWaypoint();  // nothing to delete: nothing happens
  lay({{1, 0, 1}});
  EXPECT_EQ(group->WPs.back().WPnumber, 0);
}

TEST_F(Waypoints, AListKeptFromBeforeGoesOnNumberingAndDeletesItsNewest) {
  // The scene reopened: the list is stored with it, the counter is not.
  WaypointGroup* stored = nullptr;
  {
    engine::Runtime::BuildScope scene(r);
    stored = &r.createObject("Stored").addComponent<WaypointGroup>();
    stored->WPs = {Waypoint({0, 0, 0}, 2, 0, 1), Waypoint({0, 0, 10}, 2, 1, 1),
                   Waypoint({0, 0, 20}, 2, 2, 1)};
  }  // its creation step runs now, with the list in place
  WaypointGroup& g = *stored;
  engine::SceneObject& o = g.object();
  EXPECT_EQ(g.nextNumber(), 3);
  o.transform().setPosition({0, 0, 30});
  g.CreateWaypoint();
  EXPECT_EQ(g.WPs.back().WPnumber, 3) << "no second waypoint 0";
  g.DeleteLastWaypoint();
  ASSERT_EQ(g.WPs.size(), 3u);
  EXPECT_EQ(g.WPs.front().WPnumber, 0) << "the newest went, not the oldest";
  EXPECT_EQ(g.WPs.back().WPnumber, 2);
}

TEST_F(Waypoints, DestinationsLieInsideTheRadiusFromTheGroupsOwnNumbers) {
  layLine();
  group->random().seed(11);
  float furthest = 0.0f;
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 d = group->GetWaypointDestination(2);
    furthest = std::max(furthest, glm::distance(d, glm::vec3(0, 0, 20)));
  }
  EXPECT_LE(furthest, 2.0f + 1e-4f);
  EXPECT_GT(furthest, 1.5f) << "spread over the sphere, not stuck at its centre";
  // Outside the list: the group's own position, never a read past the end.
  EXPECT_EQ(group->GetWaypoint(9).point, group->transform().position());
  EXPECT_EQ(group->GetWaypointDestination(-1), group->transform().position());
}

TEST_F(Waypoints, TheRaceFlagIsSetFourSecondsAfterCreation) {
  for (int i = 0; i < 238; ++i) r.runFrame(1.0f / 60.0f);
  EXPECT_FALSE(group->raceStarted);
  for (int i = 0; i < 4; ++i) r.runFrame(1.0f / 60.0f);
  EXPECT_TRUE(group->raceStarted);
}

TEST_F(Waypoints, TheDrawingShowsRingsLinksAndTheRedClosingLine) {
  lay({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  std::vector<Skerry::GizmoLine> lines;
  group->DrawGizmos(lines, 16);
  // 3 rings for the group's marker, 3 per waypoint, 2 links, no closing line.
  EXPECT_EQ(lines.size(), 3u + 9u + 2u);
  EXPECT_EQ(lines.back().points, (std::vector<glm::vec3>{{0, 0, 10}, {10, 0, 10}}));
  EXPECT_EQ(lines.back().colour, group->WaypointColour);
  EXPECT_NEAR(glm::distance(lines[3].points[5], glm::vec3(0.0f)), 2.0f, 1e-5f);
  group->Loop = true;
  lines.clear();
  group->DrawGizmos(lines, 16);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.back().points, (std::vector<glm::vec3>{{10, 0, 10}, {0, 0, 0}}));
  EXPECT_EQ(lines.back().colour, glm::vec4(1, 0, 0, 1));

  auto& gizmos = r.createObject("Lines").addComponent<Skerry::WaypointGizmos>();
  gizmos.group = group;
  auto& sphere = r.createObject("Sphere");
  gizmos.solidSphere = &sphere;
  gizmos.setShown(false);
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(gizmos.lineCount(), 0u) << "hidden until asked";
  gizmos.toggle();
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(gizmos.lineCount(), 15u);
  EXPECT_EQ(gizmos.object().childCount(), 15u);
  EXPECT_TRUE(sphere.activeSelf());
  EXPECT_EQ(sphere.transform().position(), group->transform().position());
  EXPECT_EQ(sphere.transform().localScale(), glm::vec3(2.0f)) << "the next waypoint's radius";
  gizmos.toggle();
  EXPECT_EQ(gizmos.lineCount(), 0u);
  EXPECT_FALSE(sphere.activeSelf());
}

}  // namespace
