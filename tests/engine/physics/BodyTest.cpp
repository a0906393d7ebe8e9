/*
 * Steps rigid bodies through whole runtime frames and compares the resulting velocities and poses
 * with values worked out by hand. Each test builds a fresh World, creates bodies with dynamicBox
 * or the fixture's helpers and applies its input, which the physics system consumes inside
 * World::step. Results are therefore read after the step. The last test calls runFrame itself,
 * with other frame lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::SceneObject;
using physics_test::kStep;
using physics_test::World;

namespace {

// The object and its body belong to the World's runtime, so the returned reference must not
// outlive w. The cube is 1 m wide, so at rest on a floor at y = 0 its centre is at 0.5.
Rigidbody& dynamicBox(World& w, const std::string& name, glm::vec3 at, float mass) {
  SceneObject& o = w.box(name, at, glm::vec3(1.0f));
  auto& rb = o.addComponent<Rigidbody>();
  rb.setMass(mass);
  return rb;
}

struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedSpeed;  // after one 0.02 s step of a 10-unit push along +x
};

TEST(Rigidbody, ForceScalesWithMassAndAccelerationDoesNot) {
  // Force and Impulse divide by mass; Force and Acceleration multiply by the step time. At 4 kg,
  // Force gives 10 / 4 * 0.02 = 0.05 and Impulse 10 / 4 = 2.5.
  const ForceCase cases[] = {
      {ForceMode::Force, 1.0f, 0.2f},           {ForceMode::Force, 4.0f, 0.05f},
      {ForceMode::Acceleration, 1.0f, 0.2f},    {ForceMode::Acceleration, 4.0f, 0.2f},
      {ForceMode::Impulse, 1.0f, 10.0f},        {ForceMode::Impulse, 4.0f, 2.5f},
      {ForceMode::VelocityChange, 1.0f, 10.0f}, {ForceMode::VelocityChange, 4.0f, 10.0f},
  };
  for (const ForceCase& c : cases) {
    World w;
    Rigidbody& rb = dynamicBox(w, "B", {0, 0, 0}, c.mass);
    rb.setUseGravity(false);
    rb.addForce({10, 0, 0}, c.mode);
    w.step();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f)
        << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    // Velocity has to be updated before position for this to hold: a 1 kg impulse gives 10 m/s and
    // already moves the body 10 * 0.02 = 0.2 m in the same step.
    EXPECT_NEAR(rb.position().x, c.expectedSpeed * kStep, 1e-5f) << "the pose is written back";
    w.step();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << "a force lasts one step only";
  }
}

TEST(Rigidbody, TorqueAccelerationIgnoresInertiaAndTorqueForceDoesNot) {
  World w;
  w.physics->setGravity({0, 0, 0});
  Rigidbody& light = dynamicBox(w, "Light", {0, 0, 0}, 1.0f);
  Rigidbody& heavy = dynamicBox(w, "Heavy", {5, 0, 0}, 3.0f);
  light.addTorque({0, 2, 0}, ForceMode::Acceleration);
  heavy.addTorque({0, 2, 0}, ForceMode::Acceleration);
  w.step();
  EXPECT_NEAR(light.angularVelocity().y, 2.0f * kStep, 1e-5f);
  EXPECT_NEAR(heavy.angularVelocity().y, 2.0f * kStep, 1e-5f);

  light.setAngularVelocity({0, 0, 0});
  heavy.setAngularVelocity({0, 0, 0});
  light.addTorque({0, 2, 0});
  heavy.addTorque({0, 2, 0});
  w.step();
  // Checked before the ratio, because two negative spins would also divide to 3.
  EXPECT_GT(light.angularVelocity().y, 0.0f);
  EXPECT_NEAR(light.angularVelocity().y / heavy.angularVelocity().y, 3.0f, 1e-3f)
      << "same shape, three times the inertia";
}

TEST(Rigidbody, RelativeForceUsesBodyAxes) {
  World w;
  Rigidbody& rb = dynamicBox(w, "B", {0, 0, 0}, 1.0f);
  rb.setUseGravity(false);
  rb.transform().setRotation(engine::math::fromEuler(0, 90, 0));  // forward is now +x
  rb.addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
  w.step();
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
}

TEST(Rigidbody, FallsRestsOnTheFloorAndFallsThroughWhenLayersDoNotCollide) {
  for (bool collide : {true, false}) {
    World w;
    SceneObject& floor = w.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.setLayer(2);
    Rigidbody& rb = dynamicBox(w, "B", {0, 3, 0}, 2.0f);
    rb.object().setLayer(6);
    w.physics->setLayerCollision(6, 2, collide);
    EXPECT_EQ(w.physics->layerCollides(2, 6), collide) << "rules are symmetric";
    // 100 steps are 2 s. At 9.81 m/s² a free fall covers about 19.6 m, from y = 3 to about -16.6,
    // well past the -10 limit.
    w.step(100);
    if (collide)
      EXPECT_NEAR(rb.position().y, 0.5f, 0.05f) << "resting on the floor";
    else
      EXPECT_LT(rb.position().y, -10.0f);
  }
}

TEST(Rigidbody, KinematicBodyReportsItsMoveAndPushesDynamicOnes) {
  World w;
  w.physics->setGravity({0, 0, 0});
  SceneObject& pusher = w.kinematicBox("Pusher", {-2, 0, 0});
  Rigidbody& pushed = dynamicBox(w, "Pushed", {0, 0, 0}, 1.0f);
  for (int i = 1; i <= 25; ++i) {
    // The reported velocity comes from the pose change per step, 0.1 / 0.02 = 5 m/s. The pusher's
    // front face starts at x = -1.5 and meets the other box at -0.5 after ten of the 25 steps.
    pusher.transform().setPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
    w.step();
  }
  EXPECT_NEAR(pusher.getComponent<Rigidbody>()->velocity().x, 0.1f / kStep, 1e-3f);
  EXPECT_GT(pushed.position().x, 0.3f) << "5 m/s into it for half a second";
  EXPECT_GT(pushed.velocity().x, 1.0f);

  // Taken as a move, this jump of 40.5 m in one step would read as 2025 m/s.
  pusher.getComponent<Rigidbody>()->teleport({-40, 0, 0}, {1, 0, 0, 0});
  w.step();
  EXPECT_EQ(pusher.getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f))
      << "a teleport is no move";
}

TEST(Rigidbody, DragAndConstraintsShapeTheMotion) {
  World w;
  Rigidbody& rb = dynamicBox(w, "B", {0, 0, 0}, 1.0f);
  rb.setUseGravity(false);
  rb.setDrag(5.0f);
  rb.setConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
  rb.setVelocity({10, 10, 0});
  rb.setAngularVelocity({1, 1, 1});
  w.step();
  // Drag divides by 1 + drag * step: 10 / 1.1 = 9.091. Multiplying by 1 - drag * step would give
  // 9.0, outside the tolerance.
  EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 5.0f * kStep), 1e-3f);
  EXPECT_EQ(rb.velocity().y, 0.0f);
  EXPECT_EQ(rb.position().y, 0.0f);
  EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
}

TEST(Rigidbody, CollidersOfChildrenFormOneCompound) {
  World w;
  w.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& craft = w.runtime.createObject("Craft");
  craft.transform().setPosition({0, 2, 0});
  Rigidbody& rb = craft.addComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& pontoon = w.runtime.createObject("Pontoon", &craft);
    pontoon.transform().setLocalPosition({x, -0.25f, 0});
    pontoon.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 2});
  }
  EXPECT_EQ(craft.child(0)->getComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);
  w.step(100);
  // Each pontoon's centre is 0.25 below the craft and its half height is 0.25, so the bottoms are
  // 0.5 below the craft's origin.
  EXPECT_NEAR(rb.position().y, 0.5f, 0.05f) << "the pontoons' bottoms rest on the floor";
  EXPECT_NEAR(craft.child(1)->transform().position().x, 1.0f, 0.05f);

  craft.getComponent<Rigidbody>()->setEnabled(false);
  EXPECT_EQ(craft.child(0)->getComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
}

// Game time, not frame count, decides how many fixed steps run.
TEST(FixedStep, SameStepsAndSamePathWhateverTheFrameRate) {
  float reference = 0.0f;
  for (int fps : {60, 30, 144, 20, 7}) {
    World w;
    Rigidbody& rb = dynamicBox(w, "B", {0, 100, 0}, 1.0f);
    rb.setDrag(0.5f);
    const uint64_t before = w.physics->stepCount();
    const int frames = 2 * fps;  // two seconds
    // Leftover time must carry over between frames. At 7 fps a frame lasts about 7.14 steps;
    // dropping the fraction would give 14 * 7 = 98 steps instead of 100.
    for (int i = 0; i < frames; ++i) w.runtime.runFrame(1.0f / static_cast<float>(fps));
    EXPECT_EQ(w.physics->stepCount() - before, 100u) << fps << " frames per second";
    if (fps == 60)
      reference = rb.position().y;
    else
      EXPECT_FLOAT_EQ(rb.position().y, reference) << fps << " frames per second";
  }
}

}  // namespace
