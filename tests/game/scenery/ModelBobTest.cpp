// The craft's model rides the sampled waves only while a frame is drawn: the bob goes on just
// before the cameras render and comes off bit for bit after, so the game's own values of the
// model never change; with no GPU it never goes on at all.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/scenery/ModelBob.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveModel.h"

namespace Skerry {
namespace {

using WaterSystem::WaveModel;

constexpr float kDt = 1.0f / 60.0f;

struct Bobbing : ::testing::Test {
  engine::Runtime r;
  std::vector<WaterSystem::GerstnerWave> waves =
      WaveModel::generate(WaterSystem::Data::BasicWaves(0.9f, 35.0f, 40.0f), 11);
  engine::SceneObject* craft = nullptr;
  engine::SceneObject* model = nullptr;
  ModelBob* bob = nullptr;
  // The game's own placement of the model: a lean, a little forward.
  const glm::vec3 gamePosition{0.0f, 0.0f, 0.05f};
  const glm::quat gameRotation = engine::math::fromEuler(0.0f, 0.0f, -8.5f);

  void SetUp() override {
    r.addSystem<engine::render::Renderer>();  // no GPU
    WaterSystem::GerstnerWavesJobs::Init(r, waves);
    engine::Runtime::BuildScope scope(r);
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
  float surfaceUnderCraft() const {
    const glm::vec3 p = craft->transform().position();
    return WaveModel::surfaceAt(waves, {p.x, p.z}, float(r.time().time), glm::vec2(0.0f))
        .position.y;
  }
};

TEST_F(Bobbing, WithoutAGpuTheModelIsNeverTouched) {
  frames(120);
  EXPECT_FALSE(bob->applied());
  EXPECT_EQ(model->transform().localPosition(), gamePosition);
  EXPECT_EQ(model->transform().localRotation(), gameRotation);
  EXPECT_NE(bob->height(), 0.0f) << "it still follows the waves, ready to be drawn";
}

TEST_F(Bobbing, AppliedItSitsTheHullOnTheWaterAndRestoredTheGameSeesItsOwnValuesBitForBit) {
  for (int second = 0; second < 4; ++second) {
    frames(30);
    bob->Apply();
    ASSERT_TRUE(bob->applied());
    const float hull = model->transform().position().y;
    EXPECT_NEAR(hull, surfaceUnderCraft() - bob->draft, 0.02f) << "on the water, not under it";
    EXPECT_NEAR(std::abs(glm::dot(model->transform().localRotation(), bob->tilt() * gameRotation)),
                1.0f, 1e-5f);
    bob->Apply();  // a second camera of the same frame changes nothing
    EXPECT_EQ(model->transform().position().y, hull);
    bob->Restore();
    EXPECT_EQ(model->transform().localPosition(), gamePosition);
    EXPECT_EQ(model->transform().localRotation(), gameRotation);
  }
}

TEST_F(Bobbing, TheBobFadesOutAsTheModelRisesForAJump) {
  frames(30);
  model->transform().setLocalPosition({0.0f, bob->fadeHeight, 0.0f});
  bob->Apply();
  EXPECT_EQ(model->transform().localPosition(), glm::vec3(0.0f, bob->fadeHeight, 0.0f));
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
