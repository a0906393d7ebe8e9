// Particle emission, lifetime, motion, over-life curves, shapes, and play/stop/clear.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using namespace engine::render;

namespace {

// Drives particle systems by hand at a fixed 60 steps per second and checks how many particles
// live, where they are and how they look. A test gets a quiet system from makeSystem(), changes
// its settings, starts it with play() or emit(), then advances it with run() and reads particles()
// or particleCount(). Settings are made before emission because a particle takes its start values
// when it is born. Only the test of starting on the first frame goes through the runtime's own
// frame loop.
constexpr float kDt = 1.0f / 60.0f;

// Returns a system that emits nothing by itself: it does not start on its own and its rate is 0.
// The 10 s lifetime outlasts every run in these tests, so particles vanish only where a test
// shortens it or clears them.
ParticleSystem& makeSystem(Runtime& r, SceneObject* parent = nullptr) {
  auto& ps = r.createObject("fx", parent).addComponent<ParticleSystem>();
  ps.settings.playOnAwake = false;
  ps.settings.startLifetime = 10.0f;
  ps.settings.rateOverTime = 0.0f;
  return ps;
}

void run(ParticleSystem& ps, float seconds) {
  // Adding 0.5 rounds to the nearest step count. Plain truncation could lose a step when the float
  // quotient falls just under a whole number, such as 0.4 s giving 23.99 instead of 24.
  for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) ps.simulate(kDt);
}

TEST(ParticleSystem, RateEmitsThatManyPerSecondAndLifetimeRemovesThem) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.rateOverTime = 30.0f;
  ps.settings.startLifetime = 0.5f;
  ps.play();
  run(ps, 0.4f);
  // 30 per second for 0.4 s makes 12, and none has reached its 0.5 s lifetime yet. The tolerance
  // of 1 allows for a particle that falls on a step boundary.
  EXPECT_NEAR(double(ps.particleCount()), 12.0, 1.0);
  run(ps, 2.0f);
  // Steady state: rate x lifetime alive at once.
  EXPECT_NEAR(double(ps.particleCount()), 15.0, 1.0);
}

// One burst setup and the number of particles it should have made after runFor seconds. The burst
// is written as time, count, cycles and interval.
struct BurstCase {
  const char* label;
  bool looping;
  float duration;
  Burst burst;
  float runFor;
  size_t expected;
};

class Bursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, FireAtTheirTimesAndRepeat) {
  const BurstCase c = GetParam();
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.looping = c.looping;
  ps.settings.duration = c.duration;
  ps.settings.bursts = {c.burst};
  ps.play();
  run(ps, c.runFor);
  // An exact count is possible because the rate is 0 and no particle dies during the run.
  EXPECT_EQ(ps.particleCount(), c.expected);
}

// In "cycles" the burst fires at 0.1, 0.3 and 0.5 s, so 3 x 5 = 15. In "every loop" the 0.5 s
// duration repeats the burst at 0.25, 0.75, 1.25 and 1.75 s, all before 1.9 s, so 4 x 4 = 16. The
// one-shot of 0.3 s ends before its burst at 0.5 s comes due.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bursts,
    ::testing::Values(BurstCase{"at play", false, 1.0f, {0.0f, 7, 1, 0.0f}, 0.1f, 7},
                      BurstCase{"not yet", false, 1.0f, {0.5f, 7, 1, 0.0f}, 0.45f, 0},
                      BurstCase{"later", false, 1.0f, {0.5f, 7, 1, 0.0f}, 0.6f, 7},
                      BurstCase{"cycles", false, 2.0f, {0.1f, 5, 3, 0.2f}, 1.0f, 15},
                      BurstCase{
                          "past the end of a one-shot", false, 0.3f, {0.5f, 5, 1, 0.0f}, 1.0f, 0},
                      BurstCase{"every loop", true, 0.5f, {0.25f, 4, 1, 0.0f}, 1.9f, 16}),
    [](const auto& info) {
      std::string s = info.param.label;
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "not yet"
      // becomes "not_yet". Labels must still differ after this. The cast keeps isalnum() defined
      // for negative char values.
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(ParticleSystem, StopEmittingLetsParticlesLiveOnStopAndClearRemovesThem) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.rateOverTime = 50.0f;
  ps.settings.startLifetime = 1.0f;
  ps.play();
  run(ps, 0.5f);
  const size_t alive = ps.particleCount();
  // 50 per second for 0.5 s gives about 25. The margin keeps the later checks from passing on an
  // almost empty system.
  ASSERT_GT(alive, 20u);
  ps.stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying()) << "particles still alive";
  run(ps, 0.2f);
  EXPECT_LE(ps.particleCount(), alive);
  EXPECT_GT(ps.particleCount(), 0u);
  // By now even the youngest particle is 1.2 s old, past its 1 s lifetime, and with none left
  // isPlaying() turns false.
  run(ps, 1.0f);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());

  ps.play();
  run(ps, 0.5f);
  ps.stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, PlayStopAndClearReachTheChildrenUnlessAskedNotTo) {
  Runtime r;
  auto& parent = makeSystem(r);
  auto& child = makeSystem(r, &parent.object());
  auto& grandchild = makeSystem(r, &child.object());
  for (ParticleSystem* ps : {&parent, &child, &grandchild}) ps->settings.rateOverTime = 20.0f;
  parent.play();
  EXPECT_TRUE(child.isEmitting());
  EXPECT_TRUE(grandchild.isEmitting());
  // The argument says whether children are included; false stops this system alone.
  parent.stop(false);
  EXPECT_FALSE(parent.isEmitting());
  EXPECT_TRUE(child.isEmitting());
  // The parent has already stopped, yet the call must still be passed down to the descendants.
  parent.stop();
  EXPECT_FALSE(grandchild.isEmitting());
  // emit() works on a stopped system. Without these particles the count below would be 0 whether
  // or not clear() reached the child.
  child.emit(3);
  parent.clear();
  EXPECT_EQ(child.particleCount(), 0u);
}

TEST(ParticleSystem, PlaysOnItsFirstFrameUnlessToldOtherwise) {
  Runtime r;
  auto& auto_ = r.createObject("a").addComponent<ParticleSystem>();
  auto& off = r.createObject("b").addComponent<ParticleSystem>();
  off.settings.playOnAwake = false;
  auto& stopped = r.createObject("c").addComponent<ParticleSystem>();
  // An explicit stop() before the first frame must win over playOnAwake, which is left at its
  // default here.
  stopped.stop();  // before its first frame: stays stopped
  r.runFrame(kDt);
  EXPECT_TRUE(auto_.isEmitting());
  EXPECT_FALSE(off.isEmitting());
  EXPECT_FALSE(stopped.isEmitting());
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.maxParticles = 10;
  // The request is cut to the free room, not refused: 10 of the 25 are made.
  ps.emit(25);
  EXPECT_EQ(ps.particleCount(), 10u);
}

TEST(ParticleSystem, SpeedAndGravityMoveParticlesBallistically) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.shape.type = EmitShape::Box;  // +z out of a zero box: straight ahead
  ps.settings.shape.boxSize = glm::vec3(0.0f);
  ps.settings.startSpeed = 4.0f;
  ps.settings.gravityModifier = 1.0f;
  ps.emit(1);
  // Sixty steps with velocity updated before position give y = -9.81 x 61/120 = -4.987, which is
  // 0.082 from the exact -4.905. That fits the tolerance of 0.1 below; 30 steps per second would
  // miss it by 0.16.
  run(ps, 1.0f);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.z, 4.0f, 0.01f);
  EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
  // Semi-implicit Euler at 60 Hz lands within a few cm of -g/2.
  EXPECT_NEAR(p.position.y, -4.905f, 0.1f);
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesMoveWithIt) {
  Runtime r;
  auto& world = makeSystem(r);
  world.settings.simulationSpace = SimulationSpace::World;
  auto& local = makeSystem(r);
  for (ParticleSystem* ps : {&world, &local}) {
    // With no speed and no simulation step, only the emitter's move from 5 to 50 can change the
    // result.
    ps->settings.startSpeed = 0.0f;
    ps->object().transform().setPosition({5, 0, 0});
    ps->emit(1);
    ps->object().transform().setPosition({50, 0, 0});
  }
  EXPECT_NEAR(world.worldPosition(world.particles()[0]).x, 5.0f, 1e-4f);
  EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 50.0f, 1e-4f);
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurvesOverLife) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.startLifetime = 2.0f;
  ps.settings.startSize = 3.0f;
  ps.settings.sizeOverLifetime = Curve(1.0f, 0.0f);
  ps.settings.colorOverLifetime = Gradient({1, 1, 1, 1}, {1, 1, 1, 0});
  ps.emit(1);
  // The size is already filled in by emit(), before any step: the curve starts at 1, so 3 x 1 = 3.
  EXPECT_FLOAT_EQ(ps.particles()[0].size, 3.0f);
  run(ps, 0.5f);
  // At 0.5 s of 2 s the particle is a quarter through its life, so both curves stand at 0.75: size
  // 3 x 0.75 = 2.25 and alpha 0.75.
  EXPECT_NEAR(ps.particles()[0].size, 2.25f, 1e-3f);
  EXPECT_NEAR(ps.particles()[0].color.w, 0.75f, 1e-3f);
}

TEST(ParticleSystem, RandomRangesAreDrawnPerParticleWithinBounds) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.startSize = RandomRange(0.5f, 1.5f);
  // A fixed seed, set before the draws, makes the spread check below repeatable.
  ps.setRandomSeed(42);
  ps.emit(200);
  // Starting values outside the range are replaced by the first draw. If nothing were emitted, hi
  // - lo would be -10 and the last check would fail.
  float lo = 10, hi = 0;
  for (const Particle& p : ps.particles()) {
    lo = std::min(lo, p.startSize);
    hi = std::max(hi, p.startSize);
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.5f);
  EXPECT_GT(hi - lo, 0.8f) << "spread over the range";
}

// Two separate triangles that can be told apart by x. The first lies in the plane z = 0 with legs
// of 2, area 2 and normal -z; the second lies in y = 0 from x = 10 with legs of 1, area 0.5 and
// normal +y.
std::shared_ptr<Mesh> tiltedTriangles() {
  auto m = std::make_shared<Mesh>();
  m->setPositions({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {10, 0, 0}, {10, 0, 1}, {11, 0, 0}});
  m->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  m->setIndices({0, 1, 2, 3, 4, 5});
  return m;
}

struct ShapeCase {
  const char* label;
  ShapeSettings shape;
  // Whether an emitted (position, direction) pair fits the shape.
  bool (*fits)(const glm::vec3& p, const glm::vec3& d);
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, EmitWhereAndTowardWhereTheShapeSays) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.shape = GetParam().shape;
  // At speed 1 the velocity equals the emission direction, and as no step is simulated the
  // position is still the birth point.
  ps.settings.startSpeed = 1.0f;
  ps.emit(300);
  for (const Particle& p : ps.particles())
    ASSERT_TRUE(GetParam().fits(p.position, p.velocity))
        << "position " << p.position.x << "," << p.position.y << "," << p.position.z << " velocity "
        << p.velocity.x << "," << p.velocity.y << "," << p.velocity.z;
}

bool unit(const glm::vec3& d) {
  return std::abs(glm::length(d) - 1.0f) < 1e-3f;
}

INSTANTIATE_TEST_SUITE_P(
    All, Shapes,
    ::testing::Values(ShapeCase{"point",
                                {EmitShape::Point, 1, {}, nullptr},
                                [](const glm::vec3& p, const glm::vec3& d) {
                                  return p == glm::vec3(0) && unit(d);
                                }},
                      ShapeCase{"sphere",
                                {EmitShape::Sphere, 2.0f, {}, nullptr},
                                [](const glm::vec3& p, const glm::vec3& d) {
                                  // The small slack absorbs rounding at the surface and for points
                                  // next to the centre, where the dot product is near 0.
                                  return glm::length(p) <= 2.0f + 1e-4f && unit(d) &&
                                         glm::dot(p, d) >= -1e-4f;  // outward
                                }},
                      ShapeCase{"box",
                                {EmitShape::Box, 1, {2, 4, 6}, nullptr},
                                [](const glm::vec3& p, const glm::vec3&) {
                                  // boxSize is the full extent, so 2 x 4 x 6 reaches 1, 2 and 3
                                  // from the centre.
                                  return std::abs(p.x) <= 1 && std::abs(p.y) <= 2 &&
                                         std::abs(p.z) <= 3;
                                }},
                      ShapeCase{"mesh vertices",
                                {EmitShape::MeshVertices, 1, {}, tiltedTriangles()},
                                [](const glm::vec3& p, const glm::vec3& d) {
                                  // The mesh is built again because a lambda that captures cannot
                                  // convert to the plain function pointer in ShapeCase.
                                  const auto mesh = tiltedTriangles();
                                  for (const glm::vec3& v : mesh->positions())
                                    if (glm::distance(p, v) < 1e-6f)
                                      return glm::distance(d, v.x < 5 ? glm::vec3(0, 0, -1)
                                                                      : glm::vec3(0, 1, 0)) < 1e-6f;
                                  return false;
                                }},
                      ShapeCase{"mesh triangles",
                                {EmitShape::MeshTriangles, 1, {}, tiltedTriangles()},
                                [](const glm::vec3& p, const glm::vec3&) {
                                  // On the first (area 2) or second (area 0.5) triangle's plane and
                                  // inside.
                                  if (std::abs(p.z) < 1e-5f)
                                    return p.x >= 0 && p.y >= 0 && p.x / 2 + p.y / 2 <= 1.0001f;
                                  return std::abs(p.y) < 1e-5f && p.x >= 10 && p.z >= 0 &&
                                         (p.x - 10) + p.z <= 1.0001f;
                                }}),
    [](const auto& info) {
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(ParticleSystem, MeshTrianglesArePickedInProportionToArea) {
  Runtime r;
  auto& ps = makeSystem(r);
  ps.settings.shape = {EmitShape::MeshTriangles, 1, {}, tiltedTriangles()};
  ps.emit(1000);
  int big = 0;
  for (const Particle& p : ps.particles()) big += p.position.x < 5.0f;
  // 2 / (2 + 0.5) = 0.8, where picking triangles evenly would give 0.5. Dividing by 1000 relies on
  // emit() making all of them, so a default maxParticles well under 1000 would fail here.
  EXPECT_NEAR(big / 1000.0, 0.8, 0.05);  // areas 2 and 0.5
}

}  // namespace
