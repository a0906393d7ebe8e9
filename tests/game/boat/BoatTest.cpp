// The physics boat: the engine's thrust, turn and pitch at known inputs and heights above a
// known sea, the keyboard controls, and the hull floating on the wave sampler's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/boat/BoatBuoyancy.h"
#include "game/boat/BoatControls.h"
#include "game/boat/BoatPlaceholder.h"
#include "game/boat/Engine.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveModel.h"

using WaterSystem::GerstnerWave;

namespace {

constexpr float kStep = 0.02f;  // one frame of one fixed step

struct BoatRig {
  engine::Runtime r;
  engine::SceneObject* boat = nullptr;
  engine::Rigidbody* body = nullptr;
  Skerry::Engine* engine = nullptr;

  // A boat at rest at `height`, its propeller 0.3 m under its origin, weightless unless a
  // test floats it.
  void build(float height, bool gravity = false) {
    engine::PhysicsWorld::of(r);
    boat = &r.createObject("Boat");
    boat->transform().setPosition({0.0f, height, 0.0f});
    body = &boat->addComponent<engine::Rigidbody>();
    body->setMass(500.0f);
    body->setUseGravity(gravity);
    body->setAngularDrag(0.0f);
    boat->addComponent<engine::BoxCollider>().setSize({1.4f, 0.8f, 3.0f});
    auto& e = r.createObject("Engine", boat);
    e.transform().setLocalPosition({0.0f, 0.0f, -1.5f});
    engine = &e.addComponent<Skerry::Engine>();
    engine->RB = body;
    engine->enginePosition = {0.0f, -0.3f, 0.0f};
    step();  // the engine measures its height
  }
  // One frame with exactly one more fixed step.
  void step() {
    auto& world = engine::PhysicsWorld::of(r);
    const uint64_t target = world.stepCount() + 1;
    while (world.stepCount() < target) r.runFrame(kStep);
  }
};

struct Boat : ::testing::Test, BoatRig {};

TEST_F(Boat, ThrustAndBowLiftOnlyWithThePropellerInTheWater) {
  struct Case {
    float height;  // of the boat; no sea: the water is at 0 and the propeller 0.3 m lower
    bool thrust;
  };
  const Case cases[] = {{0.0f, true}, {0.35f, true}, {0.39f, true}, {0.41f, false}, {2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    BoatRig row;  // a boat of its own per row
    row.build(c.height);
    EXPECT_EQ(row.engine->inWater(), c.thrust);
    row.engine->Accelerate(2.0f);  // clamped to full throttle
    row.step();
    const glm::vec3 v = row.body->velocity();
    EXPECT_NEAR(v.z, c.thrust ? 18.0f * kStep : 0.0f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    // The bow lifts: a turn about the boat's x that raises +z.
    EXPECT_NEAR(row.body->angularVelocity().x, c.thrust ? -0.5f * kStep : 0.0f, 1e-5f);
  }
}

TEST_F(Boat, TurningOutOfTheWaterStillDragsAndPushesSideways) {
  for (const float height : {0.0f, 1.0f}) {
    SCOPED_TRACE(height);
    BoatRig row;
    row.build(height);
    row.body->setVelocity({0.0f, 0.0f, 10.0f});
    row.engine->Turn(3.0f);  // clamped to 1 in the water only
    row.step();
    const float modifier = height == 0.0f ? 1.0f : 3.0f;
    const glm::vec3 v = row.body->velocity();
    EXPECT_NEAR(v.z, 10.0f - modifier * 15.0f * kStep, 1e-4f) << "turning slows the boat";
    EXPECT_NEAR(v.x, -modifier * 2.0f * kStep, 1e-4f) << "pushed to the left on a right turn";
    const glm::vec3 w = row.body->angularVelocity();
    EXPECT_NEAR(w.y, height == 0.0f ? 5.0f * kStep : 0.0f, 1e-5f) << "yaw only in the water";
    EXPECT_NEAR(w.z, height == 0.0f ? -2.5f * kStep : 0.0f, 1e-5f) << "and the lean";
    EXPECT_LT(row.engine->currentAngle(), 0.0f) << "the engine swings against the turn";
  }
}

TEST_F(Boat, TheEngineSoundsPitchFollowsTheSquaredSpeedFrom03) {
  build(0.0f);
  auto& sound = engine->object().addComponent<engine::audio::AudioSource>();
  engine->engineSound = &sound;
  struct Case {
    float speed, pitch;
  };
  for (const Case c : {Case{0.0f, 0.3f}, Case{10.0f, 0.3f}, Case{20.0f, 0.4f},
                       Case{std::sqrt(1000.0f), 1.0f}, Case{50.0f, 2.5f}}) {
    SCOPED_TRACE(c.speed);
    body->setVelocity({c.speed, 0.0f, 0.0f});
    step();  // the step reads the velocity the body has going into it
    EXPECT_NEAR(engine->VelocityMag, c.speed * c.speed, c.speed * c.speed * 1e-4f + 1e-3f);
    EXPECT_NEAR(sound.pitch(), c.pitch, 1e-3f);
  }
}

TEST_F(Boat, WAndSTogetherCancelThePushAndDoubleTheBowLift) {
  build(0.0f);
  auto& controls = boat->addComponent<Skerry::BoatControls>();
  auto& input = engine::input::Input::of(r);
  using engine::input::InputEvent;
  using engine::input::Key;
  struct Case {
    std::vector<Key> keys;
    float vz, wx, wySign;
  };
  const Case cases[] = {
      {{Key::W}, 15.0f * kStep, -1.0f * kStep, 0.0f},
      {{Key::S}, -15.0f * kStep, -1.0f * kStep, 0.0f},
      {{Key::W, Key::S}, 0.0f, -2.0f * kStep, 0.0f},
      {{Key::D}, 0.0f, 0.0f, 1.0f},
      {{Key::A}, 0.0f, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, first " << int(c.keys[0]));
    boat->transform().setPositionAndRotation({0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    for (Key k : c.keys) input.queue(InputEvent::keyDown(k));
    step();
    for (Key k : c.keys) input.queue(InputEvent::keyUp(k));
    EXPECT_NEAR(body->velocity().z, c.vz, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().x, c.wx, 1e-5f);
    const float wy = body->angularVelocity().y;
    if (c.wySign == 0.0f)
      EXPECT_NEAR(wy, 0.0f, 1e-5f);
    else
      EXPECT_GT(wy * c.wySign, 0.01f) << "D turns to the right (+y), A to the left";
    step();  // the keys' release
  }
  EXPECT_EQ(controls.RB, body);
}

// A flat sea at height 0: the sampler with no waves answers y = 0 everywhere.
TEST_F(Boat, TheHullFloatsAtItsDraftOnTheSamplersAnswerAndTheEngineReadsIt) {
  WaterSystem::GerstnerWavesJobs::Init(r, {});
  build(1.5f, /*gravity=*/true);
  auto& floats = boat->addComponent<Skerry::BoatBuoyancy>();
  floats.hullPoints = {
      {-0.6f, -0.3f, 1.3f}, {0.6f, -0.3f, 1.3f}, {-0.6f, -0.3f, -1.3f}, {0.6f, -0.3f, -1.3f}};
  floats.hullDepth = 0.6f;
  floats.lift = 2.0f;
  body->setAngularDrag(1.0f);
  for (int i = 0; i < 600; ++i) r.runFrame(1.0f / 60.0f);
  // At rest the points sit hullDepth / lift under the water: the origin 0.3 m above them.
  EXPECT_NEAR(boat->transform().position().y, -0.3f + 0.3f, 0.02f);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.02f);
  EXPECT_NEAR(floats.submergedShare(), 0.5f, 0.03f);
  EXPECT_GT(glm::dot(boat->transform().up(), glm::vec3(0, 1, 0)), 0.999f) << "level";
  EXPECT_TRUE(engine->inWater());
  EXPECT_NEAR(engine->yHeight(), 0.3f, 0.03f) << "the propeller 0.3 m under the origin";

  // A long, slow swell (16 s from crest to crest): the hull rides it at the same draft.
  GerstnerWave swell;
  swell.direction = {1.0f, 0.0f};
  swell.amplitude = 0.4f;
  swell.wavelength = 400.0f;
  const std::vector<GerstnerWave> sea{swell};
  WaterSystem::GerstnerWavesJobs::Init(r, sea);
  for (int i = 0; i < 240; ++i) r.runFrame(1.0f / 60.0f);
  float lowest = 1.0f, highest = -1.0f;
  for (int i = 0; i < 480; ++i) {
    r.runFrame(1.0f / 60.0f);
    const glm::vec3 p = boat->transform().position();
    const float water =
        WaterSystem::WaveModel::surfaceAt(sea, {p.x, p.z}, float(r.time().time), {0, 0}).position.y;
    EXPECT_NEAR(p.y, water, 0.06f) << "at " << r.time().time << " s";
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GT(highest - lowest, 0.3f) << "it rose and fell with the swell";
  WaterSystem::GerstnerWavesJobs::Cleanup(r);
}

TEST_F(Boat, ThePlaceholderTakesTheTargetsPositionButNotItsTurn) {
  build(0.0f);
  auto& marker = r.createObject("Marker");
  marker.addComponent<Skerry::BoatPlaceholder>().target = boat;
  boat->transform().setPositionAndRotation({3.0f, 0.5f, -2.0f},
                                           engine::math::fromEuler(10.0f, 45.0f, 5.0f));
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(marker.transform().position(), glm::vec3(3.0f, 0.5f, -2.0f));
  EXPECT_EQ(marker.transform().rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
