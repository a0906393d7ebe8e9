// A floating prop rides the sampled sea while enabled: its draft below the drawn surface at
// its place, tilted with the surface as much as its rocking says, its heading kept; disabled
// it stays where it was left; with no sea it stays at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "game/water/Floater.h"
#include "game/water/GerstnerWavesJobs.h"

namespace {

using WaterSystem::GerstnerWavesJobs;
using WaterSystem::WaveModel;

constexpr float kDt = 1.0f / 60.0f;

// The sampler and the tests share one set of waves, so the expected surface comes straight from
// the wave model and not from the floater under test.
struct Floating : ::testing::Test {
  engine::Runtime r;
  std::vector<WaterSystem::GerstnerWave> waves =
      WaveModel::generate(WaterSystem::Data::BasicWaves(0.8f, 20.0f, 12.0f), 21);
  Skerry::Floater* floater = nullptr;

  void SetUp() override {
    GerstnerWavesJobs::Init(r, waves);
    auto& prop = r.createObject("Board");
    prop.transform().setPosition({12.0f, 5.0f, -7.0f});
    prop.transform().setRotation(engine::math::fromEuler(0.0f, 40.0f, 0.0f));
    floater = &prop.addComponent<Skerry::Floater>();
  }
  engine::Transform& board() { return floater->transform(); }
  // The drawn sea under the board now (no camera: faded around the origin).
  WaterSystem::SurfaceSample water() const {
    const glm::vec3 p = floater->transform().position();
    return WaveModel::surfaceAt(waves, {p.x, p.z}, float(r.time().time), glm::vec2(0.0f));
  }
  static float degreesBetween(glm::vec3 a, glm::vec3 b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
           engine::math::kRad2Deg;
  }
};

TEST_F(Floating, SitsItsDraftBelowTheDrawnSurfaceAFrameAfterItGetsSomewhere) {
  floater->draft = 0.15f;
  r.runFrame(kDt);
  EXPECT_EQ(board().position(), glm::vec3(12, 5, -7)) << "no answer in its first frame";
  // Both start beyond any height the board reaches, so the first checked frame sets them.
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 1; frame < 180; ++frame) {
    // The move comes before the frame runs, so that frame still gets the surface above the old
    // place. From frame 91 on, the height must fit the new one.
    if (frame == 90) board().setPosition({-30.0f, 2.0f, 44.0f});  // carried elsewhere
    r.runFrame(kDt);
    if (frame == 90) continue;  // its answer was for the old place
    SCOPED_TRACE(frame);
    const glm::vec3 p = board().position();
    EXPECT_NEAR(p.y, water().position.y - 0.15f, 1e-3f);
    EXPECT_EQ(glm::vec2(p.x, p.z), frame < 90 ? glm::vec2(12, -7) : glm::vec2(-30, 44))
        << "floating moves it up and down only";
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GT(highest - lowest, 0.2f) << "it rides the waves, not a flat line";
}

TEST_F(Floating, RocksWithTheSlopeInProportionAndKeepsItsHeading) {
  for (float rocking : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(rocking);
    floater->rocking = rocking;
    // One frame passes unchecked after each change of rocking; in the first round it is also the
    // frame that has no answer yet.
    r.runFrame(kDt);
    float steepest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      r.runFrame(kDt);
      const glm::vec3 normal = water().normal;
      const glm::vec3 up = board().rotation() * glm::vec3(0, 1, 0);
      const float waterTilt = degreesBetween(normal, {0, 1, 0});
      // Guards the checks below: on a flat sea both tilts would be zero and any rocking would
      // pass.
      steepest = std::max(steepest, waterTilt);
      // With a rocking of 0.5, water leaning 8 degrees must lean the board 4.
      EXPECT_NEAR(degreesBetween(up, {0, 1, 0}), rocking * waterTilt, 0.05f) << frame;
      // Equal angles from the vertical could still lean in different directions, so at full
      // rocking the two normals are compared directly.
      if (rocking == 1.0f) {
        EXPECT_LT(degreesBetween(up, normal), 0.05f) << frame;
      }
      // The heading it was placed with survives the rocking.
      const glm::vec3 forward = board().rotation() * glm::vec3(0, 0, 1);
      // Leaning turns the forward vector's flat direction a little, so the allowance grows with
      // the tilt; without rocking half a degree is left.
      EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::math::kRad2Deg, 40.0f,
                  rocking * waterTilt + 0.5f);
    }
    EXPECT_GT(steepest, 5.0f) << "the sea here has some slope to follow";
  }
}

TEST_F(Floating, DisabledItStaysWhereItWasLeftAndPicksUpAgainWhenEnabled) {
  // The first frame brings no answer, so three make sure the board is afloat and leaning before it
  // is disabled.
  for (int frame = 0; frame < 3; ++frame) r.runFrame(kDt);
  floater->setEnabled(false);
  const glm::vec3 left = board().position();
  const glm::quat leaning = board().rotation();
  for (int frame = 0; frame < 60; ++frame) r.runFrame(kDt);
  EXPECT_EQ(board().position(), left);
  EXPECT_EQ(board().rotation(), leaning);
  floater->setEnabled(true);
  // The sea has moved on for a second meanwhile, yet a single frame must put the board at its
  // present height, not the one it was left at.
  r.runFrame(kDt);
  EXPECT_NEAR(board().position().y, water().position.y - floater->draft, 1e-3f);
}

// A plain TEST without the fixture, so no waves are set up for this runtime.
TEST(FloatingWithoutASea, StaysAtRest) {
  engine::Runtime r;
  auto& prop = r.createObject("Board");
  prop.transform().setPosition({1.0f, 2.0f, 3.0f});
  prop.addComponent<Skerry::Floater>();
  for (int frame = 0; frame < 10; ++frame) r.runFrame(kDt);
  EXPECT_EQ(prop.transform().position(), glm::vec3(1, 2, 3));
  // glm's quaternion constructor takes w first, so this is the identity: no turn at all.
  EXPECT_EQ(prop.transform().rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
