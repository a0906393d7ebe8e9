/*
 * Checks raycasts and sphere overlaps against scenes whose distances can be worked out by hand,
 * and checks that scene changes reach those queries before another step runs. Two case tables hold
 * lambdas that build or alter a scene; the parameterised tests run each one in a fresh World and
 * compare the hit with the numbers in the table. The final test watches the count of colliders
 * waiting to be placed, which both a query and a step bring back to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Collider;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::SceneObject;
using physics_test::World;

namespace {

// Compares the length of the difference, so the tolerance covers the combined error of the three
// components. A failure is not fatal, and the caller's remaining checks still run.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
      << what << " (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x
      << ", " << expected.y << ", " << expected.z << ")";
}

// One wall and one ray from the origin; every wall's near face is 5 m from the origin.
struct RayCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and use only
  // characters that gtest accepts in names.
  const char* name;
  // Builds the wall in the given World and returns it, so the test can check that the ray hit this
  // very object. The World owns it.
  std::function<SceneObject&(World&)> wall;
  glm::vec3 direction;
  glm::vec3 normal;
  // Metres along the ray, whatever the length of the direction vector.
  float distance;
};

const RayCase kRays[] = {
    {"BoxAhead",
     [](World& w) -> SceneObject& {
       return w.box("W", {0, 0, 5.5f}, {10, 10, 1});
     },
     {0, 0, 1},
     {0, 0, -1},
     5.0f},
    {"BoxBehindAndBelow",
     [](World& w) -> SceneObject& {
       return w.box("W", {0, -5.5f, 0}, {10, 1, 10});
     },
     {0, -1, 0},
     {0, 1, 0},
     5.0f},
    {"BoxTurnedAway",
     // A wall turned 30 degrees: the normal turns with it, the hit stays on the ray.
     [](World& w) -> SceneObject& {
       SceneObject& o = w.box("W", {0, 0, 0}, {20, 20, 1});
       const glm::quat turn = engine::math::fromEuler(0, 30, 0);
       // The centre is turned together with the box, so the ray along the same turned axis meets
       // the wall squarely at its middle: 5.5 - 0.5 = 5 m.
       o.transform().setPositionAndRotation(turn * glm::vec3(0, 0, 5.5f), turn);
       return o;
     },
     engine::math::fromEuler(0, 30, 0) * glm::vec3(0, 0, 1),
     engine::math::fromEuler(0, 30, 0) * glm::vec3(0, 0, -1), 5.0f},
    {"ScaledBoxFollowsWorldScale",
     [](World& w) -> SceneObject& {
       SceneObject& o = w.box("W", {-7, 0, 0}, {1, 1, 1});
       // If the scale were ignored, the near face would be at x = -6.5 and the distance would be
       // 6.5.
       o.transform().setLocalScale({4, 4, 4});  // 4 m cube: near face at x = -5
       return o;
     },
     {-1, 0, 0},
     {1, 0, 0},
     5.0f},
    {"SphereWithCentreOffset",
     [](World& w) -> SceneObject& {
       SceneObject& o = w.runtime.createObject("W");
       o.transform().setPosition({0, 0, 3});
       auto& s = o.addComponent<engine::SphereCollider>();
       s.setRadius(1.0f);
       // The offset is added to the object's position: 3 + 3 = 6, less the radius of 1, puts the
       // surface at 5 m. Without the offset the hit would come at 2 m.
       s.setCenter({0, 0, 3});  // centre at z = 6
       return o;
     },
     {0, 0, 1},
     {0, 0, -1},
     5.0f},
    {"CapsuleAlongX",
     [](World& w) -> SceneObject& {
       SceneObject& o = w.runtime.createObject("W");
       o.transform().setPosition({6, 0, 0});
       auto& c = o.addComponent<engine::CapsuleCollider>();
       c.setRadius(0.5f);
       // The height includes both caps, so half of it is the whole reach: 6 - 1.5 = 4.5. With the
       // capsule upright, the ray would meet its side at 5.5 instead.
       c.setHeight(3.0f);  // caps reach x = 6 -+ 1.5
       c.setDirection(engine::CapsuleCollider::Axis::X);
       return o;
     },
     {1, 0, 0},
     {-1, 0, 0},
     4.5f},
    {"MeshWallFacingAway",
     // The triangles wind away from the ray: the normal still faces it.
     [](World& w) -> SceneObject& {
       SceneObject& o = w.runtime.createObject("W");
       o.transform().setPosition({0, 0, -5});
       // For the indices 0, 2, 1 the edges are (10, 10, 0) and (10, 0, 0), and their cross product
       // points along -z, the way the ray travels. The hit must count from the back, with the
       // normal flipped to +z.
       o.addComponent<engine::MeshCollider>().setTriangles(
           {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}, {0, 2, 1, 0, 3, 2});
       return o;
     },
     {0, 0, -1},
     {0, 0, 1},
     5.0f},
};

class RayAgainstWall : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstWall, ReturnsTheWallsNormalPointAndDistance) {
  const RayCase& c = GetParam();
  World w;
  SceneObject& wall = c.wall(w);
  RaycastHit hit;
  // The tripled direction shows that distance is measured in metres: counted in direction lengths,
  // a wall at 5 m would report 1.67. The assertion is fatal because the fields of hit mean nothing
  // after a miss.
  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, c.direction * 3.0f, 100.0f, hit))
      << "direction need not be unit";
  expectNear(hit.normal, c.normal, 1e-3f, "normal");
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  expectNear(hit.point, glm::normalize(c.direction) * c.distance, 1e-3f, "point");
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(&hit.collider->object(), &wall);
}

INSTANTIATE_TEST_SUITE_P(Physics, RayAgainstWall, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, KeepsTheFirstHitAndHonoursLayersTriggersAndRange) {
  World w;
  // The near faces are at z = 10 for Far, 6 for Near and 2.5 for Zone. Far is created first, so
  // returning the first collider added would fail the test.
  SceneObject& far = w.box("Far", {0, 0, 10.5f}, {4, 4, 1});
  SceneObject& near = w.box("Near", {0, 0, 6.5f}, {4, 4, 1});
  near.setLayer(5);
  SceneObject& zone = w.box("Zone", {0, 0, 3}, {4, 4, 1}, /*trigger=*/true);
  RaycastHit hit;

  // Zone is closer, but it is a trigger, and triggers are left out unless the caller asks for
  // them.
  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(&hit.collider->object(), &near) << "nearest solid, whatever the creation order";

  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, engine::kAllLayers,
                                 QueryTriggers::Collide));
  EXPECT_EQ(&hit.collider->object(), &zone);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, ~(1u << 5)));
  EXPECT_EQ(&hit.collider->object(), &far) << "layer 5 is masked out";

  // Stops 0.1 m short of Near's face at z = 6; Zone is in range but is still ignored as a trigger.
  EXPECT_FALSE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 5.9f, hit)) << "beyond maxDistance";
  // A zero vector cannot be normalised, so it has to count as a miss and not produce NaN results.
  EXPECT_FALSE(w.physics->raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit)) << "no direction";
  EXPECT_FALSE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 0.0f, hit)) << "no distance";
  EXPECT_FALSE(w.physics->raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit)) << "nothing behind";
}

TEST(Raycast, SeesMovesAndDisablesMadeSinceTheLastStep) {
  World w;
  SceneObject& craft = w.kinematicBox("Craft", {0, 0, 20});
  SceneObject& wall = w.box("Wall", {0, 0, 5.5f}, {4, 4, 1});
  w.step();
  // The craft's near face is now at 3 - 0.5 = 2.5. A query that used the poses of the last step
  // would pass through here and report the wall at 5.
  craft.transform().setPosition({0, 0, 3});  // between the origin and the wall, no step yet
  RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(&hit.collider->object(), &craft);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  craft.getComponent<engine::BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(&hit.collider->object(), &wall) << "a disabled collider takes part in nothing";

  // The craft's collider is still disabled, so with the wall's object inactive nothing is left for
  // the ray to hit.
  wall.setActive(false);
  EXPECT_FALSE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
}

// Eight unit boxes around the origin on layers 0..7, boxes 1 and 4 triggers, and one on
// layer 0 far away.
class OverlapScene : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 8; ++i) {
      const float a = engine::math::kPi * 2.0f * static_cast<float>(i) / 8.0f;
      // The boxes sit 45 degrees apart on a circle of radius 2, so a sphere of radius 2 around the
      // origin reaches into each of them. Layer and index are equal, which lets a layer number
      // identify its box.
      SceneObject& o = w.box("B" + std::to_string(i), {2.0f * std::cos(a), 0, 2.0f * std::sin(a)},
                             glm::vec3(1.0f), /*trigger=*/i == 1 || i == 4);
      o.setLayer(i);
    }
    // It shares layer 0 with box 0, so wrongly including it would show up as a second 0 in the
    // sorted result.
    w.box("FarAway", {50, 0, 0}, glm::vec3(1.0f));
  }
  // Returns the sorted layers of the colliders found. The length of the results buffer is what
  // sets the limit, and only its first n entries are read. Sorting makes the comparison
  // independent of the order in which the query reports them.
  std::vector<int> layersFound(uint32_t mask, size_t limit, QueryTriggers triggers) {
    std::vector<Collider*> results(limit, nullptr);
    const int n = w.physics->overlapSphere({0, 0, 0}, 2.0f, results, mask, triggers);
    EXPECT_GE(n, 0);
    EXPECT_LE(static_cast<size_t>(n), limit);
    std::vector<int> layers;
    for (int i = 0; i < n; ++i) layers.push_back(results[i]->object().layer());
    std::sort(layers.begin(), layers.end());
    return layers;
  }
  World w;
};

TEST_F(OverlapScene, HonoursMaskTriggersAndLimit) {
  struct Case {
    uint32_t mask;
    size_t limit;
    QueryTriggers triggers;
    std::vector<int> layers;  // sorted; empty with a limit means "any of that many"
  };
  // Boxes 1 and 4 appear only with Collide. The mask with bits 2, 3 and 4 therefore yields {2, 3}
  // or {2, 3, 4}, and an empty mask yields nothing even when triggers count.
  const Case cases[] = {
      {engine::kAllLayers, 16, QueryTriggers::Ignore, {0, 2, 3, 5, 6, 7}},
      {engine::kAllLayers, 16, QueryTriggers::Collide, {0, 1, 2, 3, 4, 5, 6, 7}},
      {(1u << 2) | (1u << 3) | (1u << 4), 16, QueryTriggers::Ignore, {2, 3}},
      {(1u << 2) | (1u << 3) | (1u << 4), 16, QueryTriggers::Collide, {2, 3, 4}},
      {0u, 16, QueryTriggers::Collide, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layersFound(c.mask, c.limit, c.triggers), c.layers)
        << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers);
}

TEST_F(OverlapScene, StopsAtTheLimitWithDistinctColliders) {
  // Each limit is below the eight boxes within reach, so the buffer must fill completely. Which
  // boxes fill it is left open; equal neighbours in the sorted layers would mean that one collider
  // was reported twice.
  for (size_t limit : {1u, 3u, 5u}) {
    std::vector<int> layers = layersFound(engine::kAllLayers, limit, QueryTriggers::Collide);
    EXPECT_EQ(layers.size(), limit);
    EXPECT_EQ(std::adjacent_find(layers.begin(), layers.end()), layers.end())
        << "a collider with several contact points is reported once";
  }
  std::array<Collider*, 4> none{};
  // An empty buffer and a negative radius both find nothing, while a radius of zero is still a
  // valid query: the point at FarAway's centre overlaps that box.
  EXPECT_EQ(w.physics->overlapSphere({0, 0, 0}, 2.0f, std::span<Collider*>(none.data(), 0)), 0);
  EXPECT_EQ(w.physics->overlapSphere({0, 0, 0}, -1.0f, none), 0);
  EXPECT_EQ(w.physics->overlapSphere({50, 0, 0}, 0.0f, none), 1) << "a point inside a box";
}

}  // namespace

// A wall "W" (near face 5 m ahead of the origin) under a parent "P", both at rest for a few
// steps; then the case moves something and the ray along +z must see the wall's new place at
// once and after the next step. A distance below zero is a miss.
struct StillWallCase {
  const char* name;
  // Receives the World as well, for cases that create more objects or destroy the wall. It must
  // not step, because the first distance is taken right after it returns.
  std::function<void(World&, SceneObject& parent, SceneObject& wall)> move;
  float distanceNow;
  // Differs from distanceNow only where the wall is destroyed, since that takes effect at the end
  // of a frame.
  float distanceAfterStep;
};

// Most cases put the wall's centre at z = 8.5, either directly or as 3 + 5.5 through a parent, so
// the near face is at 8.5 - 0.5 = 8.
const StillWallCase kStillWalls[] = {
    {"WallMovesItself",
     [](World&, SceneObject&, SceneObject& wall) {
       wall.transform().setPosition({0, 0, 8.5f});
     },
     8.0f, 8.0f},
    {"ParentMoves",
     [](World&, SceneObject& parent, SceneObject&) {
       parent.transform().setPosition({0, 0, 3});
     },
     8.0f, 8.0f},
    {"ParentMovesTwiceUnread",
     // The second move finds the wall already stale: no word of it reaches the world.
     [](World&, SceneObject& parent, SceneObject&) {
       parent.transform().setPosition({0, 0, 1});
       parent.transform().setPosition({0, 0, 3});
     },
     8.0f, 8.0f},
    {"WallReadBetweenTwoMovesOfItsParent",
     [](World&, SceneObject& parent, SceneObject& wall) {
       parent.transform().setPosition({0, 0, 1});
       // Reading the position brings the wall's world pose up to date at 1 + 5.5 = 6.5. The second
       // move must mark it stale again, or the query would find the face at 6 instead of 8.
       EXPECT_NEAR(wall.transform().position().z, 6.5f, 1e-4f);
       parent.transform().setPosition({0, 0, 3});
     },
     8.0f, 8.0f},
    {"GrandparentTurnsTheWallBehind",
     [](World& w, SceneObject& parent, SceneObject&) {
       SceneObject& base = w.runtime.createObject("Base");
       parent.setParent(&base);
       // Half a turn about y carries the wall from z = 5.5 to -5.5, so the ray along +z misses it.
       base.transform().setRotation(engine::math::fromEuler(0, 180, 0));
     },
     -1.0f, -1.0f},
    {"WallReparentedUnderAMovedObject",
     [](World& w, SceneObject&, SceneObject& wall) {
       SceneObject& other = w.runtime.createObject("Other");
       other.transform().setPosition({0, 0, 3});
       // Keeping the local position of 5.5 under a parent at z = 3 moves the wall to 8.5. Keeping
       // the world position would leave it at 5.5.
       wall.setParent(&other, /*keepWorld=*/false);
     },
     8.0f, 8.0f},
    {"WallThickens",
     [](World&, SceneObject&, SceneObject& wall) {
       wall.transform().setLocalScale({1, 1, 3});  // 3 m thick: near face at 4 m
     },
     4.0f, 4.0f},
    {"WallMovedWhileDisabled",
     [](World&, SceneObject&, SceneObject& wall) {
       auto* box = wall.getComponent<engine::BoxCollider>();
       box->setEnabled(false);
       wall.transform().setPosition({0, 0, 8.5f});
       // Enabling must take the current pose, not the one the collider had when it was disabled.
       box->setEnabled(true);
     },
     8.0f, 8.0f},
    {"WallMovedThenDestroyed",
     [](World& w, SceneObject&, SceneObject& wall) {
       wall.transform().setPosition({0, 0, 8.5f});
       // The wall can still be hit at 8 m until the frame ends, and it is gone after the step.
       w.runtime.destroy(wall);  // at the end of the frame
     },
     8.0f, -1.0f},
};

class StillWallMoved : public ::testing::TestWithParam<StillWallCase> {};

TEST_P(StillWallMoved, IsSeenByTheNextQueryAndStep) {
  const StillWallCase& c = GetParam();
  World w;
  SceneObject& parent = w.runtime.createObject("P");
  SceneObject& wall = w.runtime.createObject("W", &parent);
  wall.transform().setLocalPosition({0, 0, 5.5f});
  wall.addComponent<engine::BoxCollider>().setSize({10, 10, 1});
  // These stand at x = 20 to 47, clear of the ray along z, so the wall is not the only still
  // collider in the world.
  for (int i = 0; i < 10; ++i) w.box("Still" + std::to_string(i), {20.0f + 3 * i, 0, 0}, {1, 1, 1});
  w.step(3);
  RaycastHit hit;
  ASSERT_TRUE(w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  // Fixes the starting point: if the wall were not at 5 m beforehand, the distances after the move
  // would prove nothing.
  ASSERT_NEAR(hit.distance, 5.0f, 1e-3f);

  c.move(w, parent, wall);
  // A miss becomes -1, which no real hit can return, so one comparison covers hits and misses
  // alike.
  const auto distance = [&] {
    return w.physics->raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), c.distanceNow, 1e-3f) << "query right after the move";
  // The second reading guards against the step putting the wall back at its earlier pose.
  w.step();
  EXPECT_NEAR(distance(), c.distanceAfterStep, 1e-3f) << "after the next step";
}

INSTANTIATE_TEST_SUITE_P(Physics, StillWallMoved, ::testing::ValuesIn(kStillWalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, OnlyCollidersThatMovedArePlacedAgain) {
  World w;
  SceneObject& row = w.runtime.createObject("Row");
  for (int i = 0; i < 3; ++i)
    w.box("InRow" + std::to_string(i), {3.0f * i, 0, 10}, glm::vec3(1.0f)).setParent(&row);
  for (int i = 0; i < 200; ++i)
    w.box("Wall" + std::to_string(i), {0.0f, 0, 20.0f + 2 * i}, {1, 1, 1});
  SceneObject& craft = w.kinematicBox("Craft", {0, 0, -10});
  w.step(3);
  EXPECT_EQ(w.physics->movedColliderCount(), 0u) << "at rest, nothing waits to be placed";
  craft.transform().setPosition({0, 0, -9});
  EXPECT_EQ(w.physics->movedColliderCount(), 1u) << "the craft alone, not the 203 still walls";
  RaycastHit hit;
  // Called only for its side effect on the count; the hit itself does not matter.
  w.physics->raycast({0, 0, -20}, {0, 0, 1}, 100.0f, hit);
  EXPECT_EQ(w.physics->movedColliderCount(), 0u) << "a query places what moved";

  // Moving the parent moves its three children, and the craft's two moves count once: 3 + 1 = 4.
  row.transform().setPosition({0, 1, 0});
  craft.transform().setPosition({0, 0, -8});
  craft.transform().setPosition({0, 0, -7});
  EXPECT_EQ(w.physics->movedColliderCount(), 4u)
      << "each moved collider once: the row's 3 and the craft";
  w.step();
  EXPECT_EQ(w.physics->movedColliderCount(), 0u) << "a step places what moved";
}
