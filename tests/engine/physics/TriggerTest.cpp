#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Rigidbody;
using engine::SceneObject;
using physics_test::Log;
using physics_test::TriggerProbe;
using physics_test::World;

namespace {

// A trigger "T" (2 m cube at the origin) and whatever the case adds; both T and the mover
// "M" carry probes. `actions[k]` runs before step k + 1; the log is what the probes saw.
struct TriggerCase {
  const char* name;
  std::function<void(World&)> setup;
  std::vector<std::function<void(World&)>> actions;
  Log expected;
};

SceneObject& trigger(World& w) {
  SceneObject& t = w.box("T", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true);
  t.addComponent<TriggerProbe>(w.log);
  return t;
}

SceneObject& mover(World& w, glm::vec3 at) {
  SceneObject& m = w.kinematicBox("M", at);
  m.addComponent<TriggerProbe>(w.log);
  return m;
}

auto moveTo(glm::vec3 p) {
  return [p](World& w) { w.runtime.findObject("M")->transform().setPosition(p); };
}
auto moveRig(glm::vec3 p) {
  return [p](World& w) { w.runtime.findObject("Rig")->transform().setPosition(p); };
}
auto nothing() {
  return [](World&) {};
}

// What one object heard, in order. Which side of a pair hears first is not promised.
Log heardBy(const Log& log, const std::string& object) {
  Log out;
  for (const std::string& line : log)
    if (line.substr(line.find(' ') + 1).starts_with(object + " ")) out.push_back(line);
  return out;
}

class TriggerSequence : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerSequence, DeliversEnterStayExitToBothSides) {
  const TriggerCase& c = GetParam();
  World w;
  c.setup(w);
  for (auto& action : c.actions) {
    action(w);
    w.step();
  }
  EXPECT_EQ(w.log.size(), c.expected.size()) << ::testing::PrintToString(w.log);
  for (const char* object : {"T", "M", "S", "Hull", "Craft"})
    EXPECT_EQ(heardBy(w.log, object), heardBy(c.expected, object)) << "heard by " << object;
}

const TriggerCase kCases[] = {
    {"EnterStayExit",
     [](World& w) {
       trigger(w);
       mover(w, {-5, 0, 0});
     },
     {nothing(), moveTo({0, 0, 0}), nothing(), moveTo({5, 0, 0}), nothing()},
     {"2 T enter M#0", "2 T stay M#0", "2 M enter T#0", "2 M stay T#0", "3 T stay M#0", "3 M stay T#0", "4 T exit M#0",
      "4 M exit T#0"}},
    {"TriggerEnabledLater",
     [](World& w) {
       trigger(w).getComponent<BoxCollider>()->setEnabled(false);
       mover(w, {0, 0, 0});
     },
     {nothing(),
      [](World& w) { w.runtime.findObject("T")->getComponent<BoxCollider>()->setEnabled(true); },
      nothing()},
     {"2 M enter T#0", "2 M stay T#0", "2 T enter M#0", "2 T stay M#0", "3 M stay T#0", "3 T stay M#0"}},
    {"TriggerDisabledInsideExitsAtOnceAndReentersWhenEnabled",
     [](World& w) {
       trigger(w);
       mover(w, {0, 0, 0});
     },
     {nothing(),
      [](World& w) { w.runtime.findObject("T")->getComponent<BoxCollider>()->setEnabled(false); },
      [](World& w) { w.runtime.findObject("T")->getComponent<BoxCollider>()->setEnabled(true); }},
     // The exit comes inside setEnabled, before step 2 runs.
     {"1 T enter M#0", "1 T stay M#0", "1 M enter T#0", "1 M stay T#0", "1 T exit M#0", "1 M exit T#0", "3 T enter M#0", "3 T stay M#0",
      "3 M enter T#0", "3 M stay T#0"}},
    {"MoverDeactivatedInside",
     [](World& w) {
       trigger(w);
       mover(w, {0, 0, 0});
     },
     {nothing(), [](World& w) { w.runtime.findObject("M")->setActive(false); }, nothing()},
     // The inactive side still hears its exit (disabled components get trigger hooks).
     {"1 T enter M#0", "1 T stay M#0", "1 M enter T#0", "1 M stay T#0", "1 T exit M#0", "1 M exit T#0"}},
    {"MoverDestroyedInside",
     [](World& w) {
       trigger(w);
       mover(w, {0, 0, 0});
     },
     {nothing(), [](World& w) { w.runtime.destroy(*w.runtime.findObject("M")); }, nothing()},
     // Destroyed at the end of step 2's frame: the stay of step 2 still comes.
     {"1 T enter M#0", "1 T stay M#0", "1 M enter T#0", "1 M stay T#0", "2 T stay M#0", "2 M stay T#0", "2 T exit M#0",
      "2 M exit T#0"}},
    {"TwoCollidersOnOneObjectAreTwoPairs",
     [](World& w) {
       trigger(w);
       SceneObject& m = mover(w, {-5, 0, 0});
       auto& second = m.addComponent<BoxCollider>();
       second.setCenter({1.5f, 0, 0});
       second.setSize(glm::vec3(0.5f));
     },
     // First only the front collider (index 3) is in, then both, then only the back one.
     {nothing(), moveTo({-2.5f, 0, 0}), moveTo({-0.5f, 0, 0}), moveTo({1.2f, 0, 0})},
     {"2 T enter M#3", "2 T stay M#3", "2 M enter T#0", "2 M stay T#0", "3 T enter M#0", "3 T stay M#0", "3 M enter T#0", "3 M stay T#0", "3 T stay M#3",
      "3 M stay T#0", "4 T stay M#0", "4 M stay T#0", "4 T exit M#3", "4 M exit T#0"}},
    {"FastMoverCrossesThinTrigger",
     [](World& w) {
       SceneObject& t = w.box("T", {0, 0, 0}, {0.1f, 4, 4}, /*trigger=*/true);
       t.addComponent<TriggerProbe>(w.log);
       mover(w, {-10, 0, 0});
     },
     // 20 m in one step, twenty times its own size, through a 0.1 m slab.
     {nothing(), moveTo({10, 0, 0}), nothing(), nothing()},
     {"2 T enter M#0", "2 T stay M#0", "2 M enter T#0", "2 M stay T#0", "3 T exit M#0", "3 M exit T#0"}},
    {"TeleportDoesNotTouchWhatLiesBetween",
     [](World& w) {
       SceneObject& t = w.box("T", {0, 0, 0}, {0.1f, 4, 4}, /*trigger=*/true);
       t.addComponent<TriggerProbe>(w.log);
       mover(w, {-10, 0, 0});
     },
     {nothing(),
      [](World& w) {
        w.runtime.findObject("M")->getComponent<Rigidbody>()->teleport({10, 0, 0}, {1, 0, 0, 0});
      },
      nothing()},
     {}},
    {"NoPairWithoutABody",
     [](World& w) {
       trigger(w);
       w.box("S", {0, 0, 0}, glm::vec3(1.0f)).addComponent<TriggerProbe>(w.log);
     },
     {nothing(), nothing()},
     {}},
    {"NoPairBetweenTwoSolidColliders",
     [](World& w) {
       w.box("T", {0, 0, 0}, glm::vec3(2.0f)).addComponent<TriggerProbe>(w.log);
       mover(w, {0, 0, 0});
     },
     {nothing(), nothing()},
     {}},
    {"NoPairOnLayersThatDoNotCollide",
     [](World& w) {
       trigger(w).setLayer(3);
       mover(w, {0, 0, 0}).setLayer(4);
       w.physics->setLayerCollision(4, 3, false);
     },
     {nothing(), nothing()},
     {}},
    {"ChildColliderReachesTheBodysObjectToo",
     [](World& w) {
       trigger(w);
       SceneObject& craft = w.runtime.createObject("Craft");
       craft.transform().setPosition({0, 0, 0});
       craft.addComponent<Rigidbody>().setKinematic(true);
       craft.addComponent<TriggerProbe>(w.log);
       SceneObject& hull = w.runtime.createObject("Hull", &craft);
       hull.addComponent<BoxCollider>();
       hull.addComponent<TriggerProbe>(w.log);
     },
     {nothing(),
      [](World& w) {
        w.runtime.findObject("Craft")->transform().setPosition({6, 0, 0});
      }},
     {"1 T enter Hull#0", "1 T stay Hull#0", "1 Hull enter T#0", "1 Hull stay T#0", "1 Craft enter T#0", "1 Craft stay T#0", "2 T exit Hull#0",
      "2 Hull exit T#0", "2 Craft exit T#0"}},
    {"StillTriggerMovedByItsParentOntoAStillMover",
     [](World& w) {
       SceneObject& rig = w.runtime.createObject("Rig");
       rig.transform().setPosition({-5, 0, 0});
       SceneObject& t = w.runtime.createObject("T", &rig);
       t.addComponent<BoxCollider>().setTrigger(true);
       t.transform().setLocalScale(glm::vec3(2.0f));
       t.addComponent<TriggerProbe>(w.log);
       mover(w, {0, 0, 0});
     },
     // Two steps at rest first: only the move of the parent says that T must be placed again.
     {nothing(), nothing(), moveRig({0, 0, 0}), nothing(), moveRig({-5, 0, 0})},
     {"3 T enter M#0", "3 T stay M#0", "3 M enter T#0", "3 M stay T#0", "4 T stay M#0",
      "4 M stay T#0", "5 T exit M#0", "5 M exit T#0"}},
    {"StillTriggerGrownOverAStillMover",
     [](World& w) {
       w.box("T", {-3, 0, 0}, glm::vec3(1.0f), /*trigger=*/true).addComponent<TriggerProbe>(w.log);
       mover(w, {0, 0, 0});
     },
     {nothing(), nothing(),
      [](World& w) { w.runtime.findObject("T")->transform().setLocalScale(glm::vec3(6.0f)); }},
     {"3 T enter M#0", "3 T stay M#0", "3 M enter T#0", "3 M stay T#0"}},
    {"HookThatDeactivatesTheOtherSideEndsThePairOnce",
     [](World& w) {
       SceneObject& t = w.box("T", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true);
       t.addComponent<TriggerProbe>(w.log, [&w](const std::string& hook, Collider& other) {
         if (hook == "enter") other.object().setActive(false);
       });
       mover(w, {0, 0, 0});
     },
     {nothing(), nothing()},
     // T's enter hook turns M off before M hears its enter: M gets only the exit.
     {"1 T enter M#0", "1 T exit M#0", "1 M exit T#0"}},
};

INSTANTIATE_TEST_SUITE_P(Physics, TriggerSequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, DynamicBodyFallingThroughATriggerEntersAndLeaves) {
  World w;
  w.box("Zone", {0, 0, 0}, {4, 0.5f, 4}, /*trigger=*/true).addComponent<TriggerProbe>(w.log);
  SceneObject& ball = w.runtime.createObject("Ball");
  ball.transform().setPosition({0, 2, 0});
  ball.addComponent<engine::SphereCollider>().setRadius(0.25f);
  ball.addComponent<Rigidbody>();
  w.step(60);  // 1.2 s: it falls about 7 m, through the zone
  ASSERT_GE(w.log.size(), 2u) << ::testing::PrintToString(w.log);
  EXPECT_NE(w.log.front().find("Zone enter Ball#0"), std::string::npos);
  EXPECT_NE(w.log.back().find("Zone exit Ball#0"), std::string::npos);
  EXPECT_LT(ball.transform().position().y, -2.0f) << "the trigger must not stop it";
}

// Whether a 1 m kinematic cube counts as touching a still trigger, from a wide flat band of
// two triangles (the guide line's kind of collider) and a big box, with the cube sunk through
// them (the overlap is only found, never measured), grazing them or just clear of them.
struct TouchCase {
  const char* name;
  bool band;  // else a 20 m trigger box centred at the origin
  glm::vec3 cube;
  bool touching;
};

const TouchCase kTouchCases[] = {
    {"CubeThroughTheBand", true, {3, 0, 0}, true},
    {"CubeSunkATenthIntoTheBand", true, {-4, 0.45f, 0.2f}, true},
    {"CubeJustAboveTheBand", true, {0, 0.6f, 0}, false},
    // Within its 4 cm margin of the band, which counts as touching, and 2 cm clear of it.
    {"CubeSunkTwoCentimetresIntoTheBand", true, {2, 0.48f, 0}, true},
    {"CubeTwoCentimetresAboveTheBand", true, {2, 0.52f, 0}, false},
    {"CubeOverTheBandsEdge", true, {0, 0, 1.4f}, true},
    {"CubeBesideTheBand", true, {0, 0, 1.6f}, false},
    {"CubeBeyondTheBandsEnd", true, {10.7f, 0, 0}, false},
    // In both triangles' bounds but over one triangle only: one corner, then the other.
    {"CubeOverTheFarCornerOnly", true, {9.2f, 0, 0.8f}, true},
    {"CubeOverTheNearCornerOnly", true, {-9.2f, 0, -0.8f}, true},
    {"CubeDeepInsideABox", false, {1, 2, -3}, true},
    {"CubeCuttingABoxsFace", false, {10.3f, 0, 0}, true},
    {"CubeOutsideABox", false, {10.6f, 0, 0}, false},
};

TEST(Triggers, TouchingIsFoundForSunkGrazingAndClearColliders) {
  for (const TouchCase& c : kTouchCases) {
    SCOPED_TRACE(c.name);
    World w;
    if (c.band) {
      SceneObject& band = w.runtime.createObject("Band");
      auto& mesh = band.addComponent<engine::MeshCollider>();
      mesh.setTriangles({{-10, 0, -1}, {-10, 0, 1}, {10, 0, -1}, {10, 0, 1}}, {0, 2, 1, 1, 2, 3});
      mesh.setTrigger(true);
    } else {
      w.box("Zone", {0, 0, 0}, glm::vec3(20.0f), /*trigger=*/true);
    }
    w.kinematicBox("M", c.cube);
    w.step(3);  // the pair lasts while the cube stays
    EXPECT_EQ(w.physics->activePairCount(), c.touching ? 1u : 0u);
  }
}

// A 2 m trigger turned 45 degrees and a 1 m cube whose bounds overlap it: touching only where
// the boxes themselves overlap, past its corner and past its slanted face.
TEST(Triggers, TurnedBoxesTouchOnlyWhereTheyOverlap) {
  const float corner = std::sqrt(2.0f);                // T's corner on +x
  const float reach = 1.0f + 0.5f * std::sqrt(2.0f);  // T's face to the cube's centre, touching
  const glm::vec3 slant = glm::normalize(glm::vec3(1, 0, 1));
  const struct {
    const char* name;
    glm::vec3 cube;
    bool touching;
  } cases[] = {
      {"ClearOfTheCorner", {corner + 0.5f + 0.03f, 0, 0}, false},
      {"IntoTheCorner", {corner + 0.5f - 0.05f, 0, 0}, true},
      {"ClearOfTheSlantedFace", slant * (reach + 0.03f), false},
      {"IntoTheSlantedFace", slant * (reach - 0.03f), true},
      // The boxes' corners are rounded by their 4 cm margin: 1 cm in, the cube's corner is
      // still clear of the face.
      {"RoundedCornerShortOfTheSlantedFace", slant * (reach - 0.01f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.box("T", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true)
        .transform()
        .setRotation(engine::math::fromEuler(0.0f, 45.0f, 0.0f));
    w.kinematicBox("M", c.cube);
    w.step(2);
    EXPECT_EQ(w.physics->activePairCount(), c.touching ? 1u : 0u);
  }
}

TEST(Triggers, ShutdownEndsEveryPairWithAnExit) {
  World w;
  trigger(w);
  mover(w, {0, 0, 0});
  w.step();
  EXPECT_EQ(w.physics->colliderCount(), 2u);
  EXPECT_EQ(w.physics->activePairCount(), 1u);
  w.log.clear();
  w.runtime.shutdown();
  EXPECT_EQ(w.physics->colliderCount(), 0u);
  EXPECT_EQ(w.physics->activePairCount(), 0u);
  EXPECT_EQ(w.log, (Log{"1 T exit M#0", "1 M exit T#0"}));
}

}  // namespace
