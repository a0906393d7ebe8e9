/*
 * Builds small object trees in a Runtime, changes placement through the local and world setters,
 * and reads world values back. Many cases read a value before a later change, so a world matrix or
 * parent inverse kept from the first read has to be refreshed for the second. Comparisons allow a
 * small tolerance, except where one call must equal two calls exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

using engine::Runtime;
namespace math = engine::math;

namespace {
// Compares each component with an absolute tolerance of 1e-4, and all three must pass. It uses
// EXPECT, so a mismatch is reported with both vectors and the test goes on.
void expectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << what << ": (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
      << b.z << ")";
}
}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
  Runtime r;
  auto& parent = r.createObject("p");
  auto& child = r.createObject("c", &parent);
  parent.transform().setPosition({10, 0, 0});
  // A yaw of 90 degrees turns local +z to world +x and local +x to world -z; the expected
  // directions below follow from this.
  parent.transform().setRotation(math::fromEuler(0, 90, 0));  // facing +x
  parent.transform().setLocalScale(glm::vec3(2.0f));
  // One unit along the parent's z becomes 2 units along world +x after its scale and rotation: 10
  // + 2 = 12.
  child.transform().setLocalPosition({0, 0, 1});

  expectNear(child.transform().position(), {12, 0, 0}, "one unit ahead, scaled by 2");
  expectNear(child.transform().forward(), {1, 0, 0}, "child forward");
  expectNear(parent.transform().right(), {0, 0, -1}, "right of a craft facing +x");
  // The inverse undoes position, rotation and scale: 12 - 10 = 2 along +x, which is 2 along local
  // z, and dividing by the scale 2 gives 1.
  expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1}, "inverse");
  expectNear(parent.transform().transformDirection({0, 0, 1}), {1, 0, 0}, "direction");
  expectNear(parent.transform().transformVector({0, 0, 1}), {2, 0, 0}, "vector has scale");

  // The step is turned by the object's own rotation but not stretched by its own scale, so x goes
  // from 10 to 11, not 12. The child was read at 12 before, so it has to drop that value to reach
  // 13.
  parent.transform().translate({0, 0, 1});  // along its own forward
  expectNear(parent.transform().position(), {11, 0, 0}, "translate in self space");
  expectNear(child.transform().position(), {13, 0, 0}, "cached world values refresh");
}

// A rig joint placed with one call ends where two calls put it, and what hangs below it (read
// before, so its world placement was cached) follows.
TEST(Transform, PositionAndRotationAtOnceEqualTheTwoCalls) {
  const glm::quat turns[] = {math::fromEuler(0, 90, 0), math::fromEuler(30, -45, 10),
                             glm::quat(2.0f, 0.0f, 0.0f, 0.0f)};  // not unit: normalised
  for (const glm::quat& q : turns) {
    Runtime r;
    auto& once = r.createObject("once");
    auto& twice = r.createObject("twice");
    auto& hangsOnce = r.createObject("a", &once);
    auto& hangsTwice = r.createObject("b", &twice);
    // An offset from the joint makes the joint's rotation show in the hanging object's position as
    // well as in its orientation.
    hangsOnce.transform().setLocalPosition({0, -0.4f, 0.2f});
    hangsTwice.transform().setLocalPosition({0, -0.4f, 0.2f});
    (void)hangsOnce.transform().localToWorld();
    (void)hangsTwice.transform().localToWorld();
    once.transform().setLocalPositionAndRotation({1, 2, 3}, q);
    twice.transform().setLocalRotation(q);
    twice.transform().setLocalPosition({1, 2, 3});
    // Exact equality, not a tolerance: both routes must store the same normalised quaternion and
    // build the same matrix.
    EXPECT_EQ(once.transform().localRotation(), twice.transform().localRotation());
    EXPECT_EQ(once.transform().localToWorld(), twice.transform().localToWorld());
    EXPECT_EQ(hangsOnce.transform().localToWorld(), hangsTwice.transform().localToWorld());
  }
}

TEST(Transform, ReparentingKeepsOrResetsWorldPlacement) {
  Runtime r;
  auto& a = r.createObject("a");
  a.transform().setPosition({5, 0, 0});
  a.transform().setRotation(math::fromEuler(0, 90, 0));
  auto& b = r.createObject("b");
  b.transform().setPosition({5, 0, 3});

  // b stands 3 along world +z from a. As a's right points to world -z, that offset reads as -3
  // along a's local x.
  b.setParent(&a, /*keepWorld=*/true);
  expectNear(b.transform().position(), {5, 0, 3}, "world kept");
  expectNear(b.transform().localPosition(), {-3, 0, 0}, "local changed");
  EXPECT_EQ(a.child(0), &b);

  b.setParent(nullptr, /*keepWorld=*/false);
  expectNear(b.transform().position(), {-3, 0, 0}, "local kept, now relative to the world");

  // With b under a, putting a under b would close a loop. The call leaves a as the root it was.
  b.setParent(&a);
  a.setParent(&b);  // a cycle is refused
  EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, ChildrenKeepTheirOrder) {
  Runtime r;
  auto& p = r.createObject("p");
  for (const char* n : {"c0", "c1", "c2"}) r.createObject(n, &p);
  ASSERT_EQ(p.childCount(), 3u);
  EXPECT_EQ(p.child(1)->name(), "c1");
  EXPECT_EQ(p.child(2)->siblingIndex(), 2u);
  // Taking out the first child shifts the rest down, so c1 moves from index 1 to 0. Two children
  // are left, and an index past the end gives null.
  p.child(0)->setParent(nullptr);
  EXPECT_EQ(p.child(0)->name(), "c1");
  EXPECT_EQ(p.child(5), nullptr);
}

// A child placed in world space goes where it is told after any move above it: the parent's
// inverse is kept between calls only while nothing above has moved.
TEST(Transform, WorldPlacementUnderAParentFollowsEveryMoveAbove) {
  struct Move {
    const char* name;
    // The lambdas below capture nothing, so they convert to plain function pointers.
    void (*apply)(engine::Transform& grand, engine::Transform& parent);
  };
  const Move moves[] = {
      {"nothing", [](engine::Transform&, engine::Transform&) {}},
      {"parent moved", [](engine::Transform&, engine::Transform& p) { p.setPosition({3, 1, -2}); }},
      {"parent turned",
       [](engine::Transform&, engine::Transform& p) { p.setRotation(math::fromEuler(10, 70, 0)); }},
      {"parent scaled",
       [](engine::Transform&, engine::Transform& p) { p.setLocalScale({2, 0.5f, 1}); }},
      {"grandparent moved",
       [](engine::Transform& g, engine::Transform&) { g.setLocalPosition({-5, 0, 9}); }},
      {"grandparent turned",
       [](engine::Transform& g, engine::Transform&) { g.setLocalEulerAngles({0, -40, 5}); }},
  };
  for (const Move& move : moves) {
    Runtime r;
    auto& grand = r.createObject("g");
    auto& parent = r.createObject("p", &grand);
    auto& child = r.createObject("c", &parent);
    grand.transform().setPosition({1, 0, 1});
    parent.transform().setLocalPosition({0, 2, 0});
    parent.transform().setLocalRotation(math::fromEuler(0, 30, 0));
    child.transform().setPosition({4, 4, 4});  // the parent's inverse is taken here
    move.apply(grand.transform(), parent.transform());
    // A world position is turned into a local one through the parent's inverse. An inverse kept
    // from before the move would put the child somewhere else.
    child.transform().setPosition({-1, 2, 7});
    expectNear(child.transform().position(), {-1, 2, 7}, move.name);
    // A step in world space must not be turned or scaled by the parents: x goes from -1 to 0, and
    // y and z stay.
    child.transform().translate({1, 0, 0}, engine::Space::World);
    expectNear(child.transform().position(), {0, 2, 7}, move.name);
  }
}
