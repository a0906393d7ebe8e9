// The sea surface component: what each quality level draws; the sampler gets the sea's waves
// (all of them, at every level) and lets them go with the sea; before each camera the shader
// gets the waves around the main camera and the grid sits ahead of the camera on the mean sea;
// a change of quality level re-applies the picture, with the planar reflection only where the
// level and the sea's settings ask for it, never drawing the sea itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/diagnostics/Utility.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/Water.h"
#include "game/water/WaterShader.h"

namespace WaterSystem {
namespace {

using engine::render::QualitySettings;

constexpr float kDt = 1.0f / 60.0f;

// The table itself is the picture's to tune; what holds whatever its values: a level never
// draws less than the one below it, the mirror, the effects map and the caustics come in at
// one level and stay, and a level outside the three is the nearest of them.
TEST(WaterQuality, EachLevelDrawsAtLeastWhatTheOneBelowDraws) {
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    const WaterQuality below = WaterQuality::forLevel(level - 1);
    const WaterQuality q = WaterQuality::forLevel(level);
    EXPECT_GE(q.shaderWaves, below.shaderWaves);
    EXPECT_GE(int(q.foam), int(below.foam));
    EXPECT_GE(q.sparkleOctaves, below.sparkleOctaves);
    EXPECT_GE(q.planarReflection, below.planarReflection);
    EXPECT_GE(q.effectsMap, below.effectsMap);
    EXPECT_GE(q.caustics, below.caustics);
    EXPECT_LE(q.grid.spacing, below.grid.spacing) << "a finer grid, never a coarser one";
  }
  EXPECT_GT(WaterQuality::forLevel(2).shaderWaves, WaterQuality::forLevel(0).shaderWaves)
      << "the levels differ";
  for (auto [outside, nearest] : {std::pair{-3, 0}, {9, 2}}) {
    const WaterQuality a = WaterQuality::forLevel(outside), b = WaterQuality::forLevel(nearest);
    EXPECT_EQ(a.shaderWaves, b.shaderWaves) << outside;
    EXPECT_EQ(a.foam, b.foam) << outside;
    EXPECT_EQ(a.planarReflection, b.planarReflection) << outside;
  }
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
    camera = &r.createObject("Camera").addComponent<engine::Camera>();
    camera->transform().setPosition({31.0f, 4.0f, -20.0f});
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
    QualitySettings::of(r).setLevel(level);
    Utilities::Utility::of(r).CheckQualityLevel();  // as the runtime does once a frame
  }
  // What the quality table has the level's picture sum of the sea's waves.
  int wavesDrawnAt(int level) const {
    return std::min(WaterQuality::forLevel(level).shaderWaves, int(water->waves().size()));
  }
  // The material's keywords say what the level's row of the table asks for.
  void expectTheLook(int level) const {
    const WaterQuality q = WaterQuality::forLevel(level);
    const engine::render::Material& m = water->material();
    EXPECT_EQ(water->shaderWaveCount(), wavesDrawnAt(level));
    EXPECT_EQ(m.isKeywordEnabled(WaterShader::kFoamCurve), q.foam != FoamDetail::CrestColour);
    EXPECT_EQ(m.isKeywordEnabled(WaterShader::kFoamDense), q.foam == FoamDetail::DenseFoam);
    EXPECT_EQ(m.isKeywordEnabled(WaterShader::kEffectsMap), q.effectsMap);
    EXPECT_EQ(m.isKeywordEnabled(WaterShader::kGlint), q.sparkleOctaves > 0);
  }
};

TEST_F(Sea, TheSamplerFloatsThingsOnEveryWaveOfTheSeaAndForgetsThemWithIt) {
  setLevel(QualitySettings::kLow);  // the picture sums some of the 8; the sampler all 8
  addSea();
  auto& probe = r.createObject("Probe").addComponent<Probe>();
  r.runFrame(kDt);
  r.runFrame(kDt);
  ASSERT_TRUE(probe.answered);
  ASSERT_EQ(water->waves().size(), 8u);
  ASSERT_LT(wavesDrawnAt(QualitySettings::kLow), 8) << "Low leaves waves out of the picture";
  EXPECT_EQ(water->shaderWaveCount(), wavesDrawnAt(QualitySettings::kLow));
  const SurfaceSample expected = WaveModel::surfaceAt(
      water->waves(), {probe.point.x, probe.point.z}, float(r.time().time), {31.0f, -20.0f});
  EXPECT_NEAR(probe.pos.y, expected.position.y, 1e-4f);
  EXPECT_GT(std::abs(expected.position.y), 1e-3f) << "a point on a wave, not the calm sea";

  r.destroy(water->object());
  r.runFrame(kDt);
  r.runFrame(kDt);
  EXPECT_FALSE(probe.answered) << "no sea, no answers";
}

// The floor's depth map is for the picture: made once, when a renderer first shows the sea,
// and never in a run without one.
TEST_F(Sea, TheDepthMapIsMadeWhenARendererFirstShowsTheSea) {
  addSea();
  int made = 0;
  const auto map = engine::render::Texture::solid({0.5f, 0.0f, 0.0f, 1.0f});
  water->setDepthMap([&] {
    ++made;
    return std::pair(map, glm::vec4(-10.0f, -20.0f, 30.0f, 40.0f));
  });
  for (int i = 0; i < 3; ++i) r.runFrame(kDt);
  EXPECT_EQ(made, 0) << "nothing draws the sea";
  EXPECT_EQ(water->depthMap(), nullptr);
  r.addSystem<engine::render::Renderer>();  // a window opened after the first load
  for (int i = 0; i < 3; ++i) r.runFrame(kDt);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(water->depthMap(), map);
  EXPECT_EQ(water->depthRect(), glm::vec4(-10.0f, -20.0f, 30.0f, 40.0f));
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
  EXPECT_EQ(m.getFloat(WaterShader::WaveCount), float(wavesDrawnAt(QualitySettings::kMedium)));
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
  expectTheLook(QualitySettings::kHigh);
  ASSERT_TRUE(WaterQuality::forLevel(QualitySettings::kHigh).planarReflection);
  ASSERT_FALSE(WaterQuality::forLevel(QualitySettings::kLow).planarReflection);
  EXPECT_TRUE(water->material().isKeywordEnabled(WaterShader::kPlanarReflection));
  engine::render::PlanarReflection* mirror = water->planarReflection();
  ASSERT_NE(mirror, nullptr);
  EXPECT_TRUE(mirror->isActiveAndEnabled());
  EXPECT_EQ(mirror->cullingMask & (1u << 4), 0u) << "the sea is not in its own reflection";
  EXPECT_NE(mirror->cullingMask & 1u, 0u) << "the scenery is";
  const auto* highGrid = water->surfaceRenderer()->mesh().get();

  setLevel(QualitySettings::kLow);
  expectTheLook(QualitySettings::kLow);
  EXPECT_FALSE(water->material().isKeywordEnabled(WaterShader::kPlanarReflection));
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
    QualitySettings::of(r).setLodBias(c.bias);
    renderer.render(r);
    const int64_t now = water->surfaceRenderer()->mesh()->triangleCount();
    if (c.more > 0) EXPECT_GT(now, asSet->triangleCount()) << c.bias;
    else EXPECT_LT(now, asSet->triangleCount()) << c.bias;
  }
  QualitySettings::of(r).setLodBias(1.0f);
  renderer.render(r);
  EXPECT_EQ(water->surfaceRenderer()->mesh(), asSet);
}

}  // namespace
}  // namespace WaterSystem
