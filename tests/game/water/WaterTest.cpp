// The sea surface component: what each quality level draws; the sampler gets the sea's waves
// (all of them, at every level) and lets them go with the sea; before each camera the shader
// gets the waves around the main camera and the grid sits ahead of the camera on the mean sea;
// a change of quality level re-applies the picture, with the planar reflection only where the
// level and the sea's settings ask for it, never drawing the sea itself.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/diagnostics/Utility.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/Water.h"
#include "game/water/WaterShader.h"

namespace WaterSystem {
namespace {

using engine::render::QualitySettings;

constexpr float kDt = 1.0f / 60.0f;

TEST(WaterQuality, EachLevelDrawsItsShareOfWavesReflectionFoamGlintAndGrid) {
  struct Row {
    int level;
    int waves;
    bool planar;
    FoamDetail foam;
    int sparkles;
    bool effectsMap;
  };
  const Row rows[] = {{0, 4, false, FoamDetail::CrestColour, 0, false},
                      {1, 6, false, FoamDetail::CrestFoam, 0, false},
                      {2, WaterQuality::kAllWaves, true, FoamDetail::DenseFoam, 3, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    const WaterQuality q = WaterQuality::forLevel(row.level);
    EXPECT_EQ(q.shaderWaves, row.waves);
    EXPECT_EQ(q.planarReflection, row.planar);
    EXPECT_EQ(q.foam, row.foam);
    EXPECT_EQ(q.sparkleOctaves, row.sparkles);
    EXPECT_EQ(q.effectsMap, row.effectsMap);
  }
  EXPECT_EQ(WaterQuality::forLevel(-3).shaderWaves, 4) << "clamped to Low";
  EXPECT_EQ(WaterQuality::forLevel(9).shaderWaves, WaterQuality::kAllWaves) << "clamped to High";
}

// A point registered with the sampler each frame, and its answer.
class Probe : public engine::Component {
 public:
  glm::vec3 point{12.0f, 0.0f, -7.0f};
  glm::vec3 pos{0.0f}, norm{0.0f};
  bool answered = false;

 protected:
  void onUpdate() override {
    GerstnerWavesJobs::UpdateSamplePoints({&point, 1}, object().instanceId());
    answered = GerstnerWavesJobs::GetData(object().instanceId(), {&pos, 1}, {&norm, 1});
  }
};

struct Sea : ::testing::Test {
  engine::Runtime r;
  Water* water = nullptr;
  engine::Camera* camera = nullptr;

  void SetUp() override {
    Utilities::Utility::ResetState();
    QualitySettings::current().reset();
    camera = &r.createObject("Camera").addComponent<engine::Camera>();
    camera->transform().setPosition({31.0f, 4.0f, -20.0f});
  }
  void TearDown() override {
    Utilities::Utility::ResetState();
    QualitySettings::current().reset();
  }
  Water& addSea(int layer = 4) {
    auto& o = r.createObject("Sea");
    o.setLayer(layer);
    water = &o.addComponent<Water>();
    water->surfaceData._basicWaveSettings = Data::BasicWaves(0.5f, 30.0f, 24.0f);
    water->surfaceData._basicWaveSettings.numWaves = 8;
    return *water;
  }
  void setLevel(int level) {
    QualitySettings::current().setLevel(level);
    Utilities::Utility::CheckQualityLevel();  // as the watch does once a frame
  }
};

TEST_F(Sea, TheSamplerFloatsThingsOnEveryWaveOfTheSeaAndForgetsThemWithIt) {
  setLevel(QualitySettings::kLow);  // the picture sums 4 of the 8; the sampler all 8
  addSea();
  auto& probe = r.createObject("Probe").addComponent<Probe>();
  r.runFrame(kDt);
  r.runFrame(kDt);
  ASSERT_TRUE(probe.answered);
  ASSERT_EQ(water->waves().size(), 8u);
  EXPECT_EQ(water->shaderWaveCount(), 4);
  const SurfaceSample expected = WaveModel::surfaceAt(
      water->waves(), {probe.point.x, probe.point.z}, float(r.time().time), {31.0f, -20.0f});
  EXPECT_NEAR(probe.pos.y, expected.position.y, 1e-4f);
  EXPECT_GT(std::abs(expected.position.y), 1e-3f) << "a point on a wave, not the calm sea";

  r.destroy(water->object());
  r.runFrame(kDt);
  r.runFrame(kDt);
  EXPECT_FALSE(probe.answered) << "no sea, no answers";
}

TEST_F(Sea, BeforeEachCameraTheShaderGetsTheWavesAroundTheMainCameraAndTheGridComesAlong) {
  auto& renderer = r.addSystem<engine::render::Renderer>();  // no GPU: the steps still run
  setLevel(QualitySettings::kMedium);
  addSea();
  r.runFrame(kDt);
  camera->transform().setPosition({-47.0f, 3.0f, 66.0f});
  renderer.render(r);
  const engine::render::Material& m = water->material();
  const WaveModel::Uniforms u =
      WaveModel::uniforms(water->waves(), water->shaderWaveCount(), {-47.0f, 66.0f});
  EXPECT_EQ(m.getVector(WaterShader::WaveView), u.view);
  EXPECT_EQ(m.getFloat(WaterShader::WaveCount), 6.0f) << "Medium sums six";
  EXPECT_FLOAT_EQ(m.getFloat(WaterShader::WaveAmplitude), u.amplitudeSum);
  for (int i = 0; i < WaveModel::kMaxWaves; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.getVector(engine::render::propertyId(WaveModel::waveUniformName(i))), u.wave[i]);
    EXPECT_EQ(m.getVector(engine::render::propertyId(WaveModel::shapeUniformName(i))), u.shape[i]);
  }
  // 10 m ahead of the camera (looking along +z), truncated to the 6.25 m grid, on y = 0.
  EXPECT_EQ(water->transform().position(), glm::vec3(-43.75f, 0.0f, 75.0f));
  ASSERT_NE(water->surfaceRenderer(), nullptr);
  ASSERT_TRUE(water->surfaceRenderer()->mesh());
  EXPECT_EQ(water->surfaceRenderer()->activeMaterial().get(), &water->material());
}

TEST_F(Sea, AChangeOfQualityLevelRedrawsTheSeaWithItsReflectionOnlyWhereAskedFor) {
  r.addSystem<engine::render::Renderer>();
  addSea(4);
  r.runFrame(kDt);
  setLevel(QualitySettings::kHigh);
  EXPECT_EQ(water->shaderWaveCount(), 8);
  EXPECT_TRUE(water->material().isKeywordEnabled(WaterShader::kFoamDense));
  EXPECT_TRUE(water->material().isKeywordEnabled(WaterShader::kPlanarReflection));
  EXPECT_TRUE(water->material().isKeywordEnabled(WaterShader::kEffectsMap));
  EXPECT_TRUE(water->material().isKeywordEnabled(WaterShader::kGlint));
  engine::render::PlanarReflection* mirror = water->planarReflection();
  ASSERT_NE(mirror, nullptr);
  EXPECT_TRUE(mirror->isActiveAndEnabled());
  EXPECT_EQ(mirror->cullingMask & (1u << 4), 0u) << "the sea is not in its own reflection";
  EXPECT_NE(mirror->cullingMask & 1u, 0u) << "the scenery is";
  const auto* highGrid = water->surfaceRenderer()->mesh().get();

  setLevel(QualitySettings::kLow);
  EXPECT_EQ(water->shaderWaveCount(), 4);
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kFoamCurve));
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kPlanarReflection));
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kEffectsMap));
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kGlint));
  EXPECT_FALSE(mirror->isActiveAndEnabled());
  EXPECT_LT(water->surfaceRenderer()->mesh()->triangleCount(), highGrid->triangleCount());

  // A sea set to reflect otherwise never mirrors, even at High.
  water->settingsData.refType = Data::ReflectionType::Cubemap;
  setLevel(QualitySettings::kHigh);
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kPlanarReflection));
  EXPECT_FALSE(mirror->isActiveAndEnabled());
  EXPECT_EQ(water->surfaceRenderer()->mesh().get(), highGrid) << "a grid is built once";
}

// The level-of-detail bias (the settings' detail control) stretches or shrinks the reach of
// the fine grid; back at 1 the level's own grid comes back, built once.
TEST_F(Sea, TheLevelOfDetailBiasSetsHowFarTheFineGridReaches) {
  auto& renderer = r.addSystem<engine::render::Renderer>();
  setLevel(QualitySettings::kMedium);
  addSea();
  r.runFrame(kDt);
  const auto asSet = water->surfaceRenderer()->mesh();
  ASSERT_TRUE(asSet);
  struct Case {
    float bias;
    int more;  // -1 fewer triangles than as set, 1 more
  };
  for (const Case c : {Case{0.0f, -1}, Case{0.5f, -1}, Case{2.0f, 1}, Case{7.0f, 1}}) {
    QualitySettings::current().setLodBias(c.bias);
    renderer.render(r);
    const int64_t now = water->surfaceRenderer()->mesh()->triangleCount();
    if (c.more > 0) EXPECT_GT(now, asSet->triangleCount()) << c.bias;
    else EXPECT_LT(now, asSet->triangleCount()) << c.bias;
  }
  QualitySettings::current().setLodBias(1.0f);
  renderer.render(r);
  EXPECT_EQ(water->surfaceRenderer()->mesh(), asSet);
}

}  // namespace
}  // namespace WaterSystem
