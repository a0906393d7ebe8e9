// The craft's model rides the drawn waves only while a frame is drawn: the bob goes on just
// before the cameras render and comes off bit for bit after, so the game's own values of the
// model never change; with no GPU it never goes on at all. On, the hull's waterline sits on
// the sea the picture draws (at Low, four of the six waves), its deepest point the draught
// under it, whatever the game's lean.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/scenery/ModelBob.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/Water.h"
#include "game/water/WaterQuality.h"
#include "game/water/WaveModel.h"

namespace Skerry {
namespace {

using WaterSystem::WaveModel;

constexpr float kDt = 1.0f / 60.0f;

struct Bobbing : ::testing::Test {
  engine::Runtime r;
  WaterSystem::Water* sea = nullptr;
  engine::SceneObject* craft = nullptr;
  engine::SceneObject* model = nullptr;
  ModelBob* bob = nullptr;
  // The game's own placement of the model: a lean, a little forward.
  const glm::vec3 gamePosition{0.0f, 0.0f, 0.05f};
  const glm::quat gameRotation = engine::math::fromEuler(0.0f, 0.0f, -8.5f);

  void SetUp() override {
    r.addSystem<engine::render::Renderer>();  // no GPU
    engine::Runtime::BuildScope scope(r);
    sea = &r.createObject("Sea").addComponent<WaterSystem::Water>();
    sea->surfaceData._basicWaveSettings = WaterSystem::Data::BasicWaves(0.9f, 35.0f, 40.0f);
    sea->surfaceData.randomSeed = 11;
    sea->followQualityLevel = false;
    sea->applyQuality(WaterSystem::WaterQuality::forLevel(0));
    sea->rebuild();
    craft = &r.createObject("Craft");
    craft->transform().setPositionAndRotation({12.0f, 0.0f, -30.0f},
                                              engine::math::fromEuler(0.0f, 35.0f, 0.0f));
    model = &r.createObject("JetSki", craft);
    model->transform().setLocalPositionAndRotation(gamePosition, gameRotation);
    bob = &model->addComponent<ModelBob>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
  // [Units: m] How deep each of the hull's bow, stern and sides is under the drawn water (the
  // waves the picture sums, no camera: faded around the origin), deepest first.
  std::vector<float> depths() const {
    const std::span<const WaterSystem::GerstnerWave> drawn(sea->waves().data(),
                                                           size_t(sea->shaderWaveCount()));
    std::vector<float> out;
    for (const glm::vec3 p : {glm::vec3(0.0f, 0.0f, bob->halfLength),
                              glm::vec3(0.0f, 0.0f, -bob->halfLength),
                              glm::vec3(-bob->halfWidth, 0.0f, 0.0f),
                              glm::vec3(bob->halfWidth, 0.0f, 0.0f)}) {
      const glm::vec3 at = model->transform().transformPoint(p);
      out.push_back(WaveModel::surfaceAt(drawn, {at.x, at.z}, float(r.time().time), glm::vec2(0.0f))
                        .position.y -
                    at.y);
    }
    std::sort(out.rbegin(), out.rend());
    return out;
  }
};

TEST_F(Bobbing, WithoutAGpuTheModelIsNeverTouched) {
  frames(120);
  EXPECT_FALSE(bob->applied());
  EXPECT_EQ(model->transform().localPosition(), gamePosition);
  EXPECT_EQ(model->transform().localRotation(), gameRotation);
  EXPECT_NE(bob->height(), 0.0f) << "it still follows the waves, ready to be drawn";
}

TEST_F(Bobbing, AppliedItSitsTheHullOnTheDrawnWaterAndRestoredTheGameSeesItsOwnValuesBitForBit) {
  ASSERT_EQ(sea->waves().size(), 6u);
  ASSERT_EQ(sea->shaderWaveCount(), 4) << "the picture leaves the shortest chop out";
  for (int second = 0; second < 4; ++second) {
    frames(30);
    bob->Apply();
    ASSERT_TRUE(bob->applied());
    const std::vector<float> d = depths();
    EXPECT_NEAR(d.front(), bob->draft, 1e-3f) << "the deepest point at the draught, no deeper";
    EXPECT_LT(d.back(), d.front()) << "the others higher";
    EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), bob->tilt() * gameRotation)),
                1.0f, 1e-5f);
    const float hull = model->transform().position().y;
    bob->Apply();  // a second camera of the same frame changes nothing
    EXPECT_EQ(model->transform().position().y, hull);
    bob->Restore();
    EXPECT_EQ(model->transform().localPosition(), gamePosition);
    EXPECT_EQ(model->transform().localRotation(), gameRotation);
  }
}

// The first frames are drawn before the sampler has answered: the hull sits on the water all
// the same (level, as the game placed it).
TEST_F(Bobbing, TheFirstFrameIsDrawnOnTheWaterToo) {
  frames(1);
  bob->Apply();
  ASSERT_TRUE(bob->applied());
  EXPECT_NEAR(depths().front(), bob->draft, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), gameRotation)), 1.0f, 1e-5f);
  bob->Restore();
}

// A hard lean or the nose thrown up for a jump would put a side or the stern under: the hull
// is lifted out by its deepest point.
TEST_F(Bobbing, NoLeanOrPitchOfTheGameDipsTheHull) {
  const glm::vec3 poses[] = {{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, -20.0f}, {-28.0f, 0.0f, 0.0f}};
  for (const glm::vec3& euler : poses) {
    model->transform().setLocalRotation(engine::math::fromEuler(euler.x, euler.y, euler.z));
    frames(20);
    bob->Apply();
    EXPECT_NEAR(depths().front(), bob->draft, 1e-3f) << euler.x << " " << euler.z;
    bob->Restore();
  }
}

TEST_F(Bobbing, TheBobFadesOutAsTheModelRisesForAJump) {
  frames(30);
  // High enough over the crests: nothing of the bob is left.
  const glm::vec3 up(0.0f, 1.5f * bob->fadeHeight, 0.0f);
  model->transform().setLocalPosition(up);
  bob->Apply();
  EXPECT_EQ(model->transform().localPosition(), up);
  EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), gameRotation)), 1.0f, 1e-5f);
  bob->Restore();
}

// A frame drawn without the main camera's overlays would leave the bob on: the next frame's
// first hook takes it off before the game's code runs.
TEST_F(Bobbing, ABobLeftOnComesOffBeforeTheNextFramesUpdates) {
  frames(10);
  bob->Apply();
  r.runFrame(kDt);
  EXPECT_FALSE(bob->applied());
  EXPECT_EQ(model->transform().localPosition(), gamePosition);
}

}  // namespace
}  // namespace Skerry
