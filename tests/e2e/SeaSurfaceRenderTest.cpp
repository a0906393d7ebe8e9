// The sea as the GPU draws it stands where the wave model (the sampler's formula) puts the
// surface: the sea's shader writes the displaced world position of each pixel (one axis per
// frame, 24 bits), read back at pixels from the camera's feet to about 150 m out and compared
// with WaveModel::surfaceAt there. The grid draws each wave through straight-edged
// triangles, so the two differ by the grid's interpolation only, more where cells are wider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/water/Water.h"
#include "game/water/WaterShader.h"
#include "tests/engine/render/GlTestContext.h"

namespace WaterSystem {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// [Units: m] the range each axis is written over (24 bits: steps of 0.12 mm and 1 um).
constexpr float kXzMin = -1024.0f, kXzSize = 2048.0f;
constexpr float kYMin = -8.0f, kYSize = 16.0f;

class SeaSurfaceRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = render_test::openGlWindow(error);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    renderer_ = &r_.addSystem<engine::render::Renderer>();
    ASSERT_TRUE(renderer_->attachGpu(&error)) << error;
    const glm::ivec2 size = window_->drawableSize();
    renderer_->setDrawableSize(size.x, size.y);
    // Where no sea is drawn the cleared black reads as a point far off in a corner.
    renderer_->settings().drawSky = false;
    renderer_->settings().fogColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  void TearDown() override {
    if (renderer_) renderer_->releaseGpu();
  }

  // The frame with the sea writing `axis` of its pixels' world positions.
  std::vector<uint8_t> positions(Water& water, int axis, int& w, int& h) {
    water.material().setVector(WaterShader::DebugPosition,
                               axis == 1 ? glm::vec4(1.0f, kYMin, kYSize, 0.0f)
                                         : glm::vec4(float(axis), kXzMin, kXzSize, 0.0f));
    renderer_->render(r_);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer_->readFrame(rgba, w, h));
    return rgba;
  }

  engine::Runtime r_;
  std::unique_ptr<engine::app::Window> window_;
  engine::render::Renderer* renderer_ = nullptr;
};

float decode(const std::vector<uint8_t>& rgba, int w, int x, int y, float min, float size) {
  const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
  const float u = float(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]));
  return min + u / 16777215.0f * size;
}

TEST_F(SeaSurfaceRender, TheDrawnSeaStandsWhereTheWaveModelPutsItOutTo150Metres) {
  auto& cam = r_.createObject("Camera");
  auto& camera = cam.addComponent<engine::Camera>();
  cam.transform().setPosition({13.0f, 3.5f, -21.0f});
  cam.transform().setRotation(engine::math::fromEuler(4.0f, 25.0f, 0.0f));  // a little down
  auto& sea = r_.createObject("Sea").addComponent<Water>();
  // A race level's sea: long low swells with chop (level 2's).
  sea.surfaceData._basicWaveSettings = Data::BasicWaves(0.4f, 60.0f, 30.0f);
  sea.surfaceData._basicWaveSettings.numWaves = 7;
  sea.surfaceData.randomSeed = 2718;
  sea.followQualityLevel = false;
  WaterQuality high = WaterQuality::forLevel(2);
  high.planarReflection = false;
  sea.applyQuality(high);
  for (int i = 0; i < 30; ++i) r_.runFrame(kDt);  // the waves half a second on
  sea.material().enableKeyword(WaterShader::kDebugPosition);

  int w = 0, h = 0;
  const std::vector<uint8_t> xs = positions(sea, 0, w, h);
  const std::vector<uint8_t> ys = positions(sea, 1, w, h);
  const std::vector<uint8_t> zs = positions(sea, 2, w, h);
  ASSERT_EQ(w, 1280);
  const float t = float(r_.time().time);
  const glm::vec2 view(13.0f, -21.0f);
  const glm::vec3 eye = cam.transform().position();

  struct Worst {
    float miss = 0.0f;
    glm::vec3 at{0.0f};
  } nearWorst, farWorst;
  int near = 0, far = 0;
  float highest = 0.0f, farthest = 0.0f;
  for (int px = 40; px < w; px += 120)
    for (int py = h - 4; py > h / 3; py -= 2) {
      const glm::vec3 p(decode(xs, w, px, py, kXzMin, kXzSize), decode(ys, w, px, py, kYMin, kYSize),
                        decode(zs, w, px, py, kXzMin, kXzSize));
      const float distance = glm::length(glm::vec2(p.x, p.z) - glm::vec2(eye.x, eye.z));
      if (distance > 165.0f) break;  // on up the column: farther still
      // The decoded point lies on this pixel's ray: the read-back itself is sound.
      const auto onScreen = camera.worldToScreen(p);
      ASSERT_TRUE(onScreen);
      ASSERT_NEAR(onScreen->x, float(px) + 0.5f, 1.0f) << px << ", " << py;
      ASSERT_NEAR(onScreen->y, float(py) + 0.5f, 1.0f) << px << ", " << py;
      const float model = WaveModel::surfaceAt(sea.waves(), {p.x, p.z}, t, view).position.y;
      const float miss = std::abs(p.y - model);
      highest = std::max(highest, std::abs(p.y));
      farthest = std::max(farthest, distance);
      Worst& worst = distance < 40.0f ? nearWorst : farWorst;
      (distance < 40.0f ? near : far) += 1;
      if (miss > worst.miss) worst = {miss, p};
    }
  EXPECT_GT(highest, 0.1f) << "a sea with waves, not a calm plane";
  EXPECT_GT(near, 50);
  EXPECT_GT(far, 50);
  EXPECT_GT(farthest, 145.0f) << "the points reach 150 m out";
  EXPECT_LT(nearWorst.miss, 0.02f) << "near the camera, at " << nearWorst.at.x << ", " << nearWorst.at.z;
  // Out there a pixel spans about 0.2 m: what floats still sits on the water as drawn.
  EXPECT_LT(farWorst.miss, 0.2f) << "40 to 160 m out, at " << farWorst.at.x << ", " << farWorst.at.z;
  RecordProperty("nearMiss", std::to_string(nearWorst.miss));
  RecordProperty("farMiss", std::to_string(farWorst.miss));
  std::printf("worst miss: %.4f m near, %.4f m far (out to %.0f m)\n", nearWorst.miss, farWorst.miss,
              farthest);
}

}  // namespace
}  // namespace WaterSystem
