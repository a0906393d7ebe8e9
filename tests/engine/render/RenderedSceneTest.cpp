// Rendered frames read back from the GPU: the sea, the sky and a box; instancing; the
// overlay hook; post-processing weight.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "GlTestContext.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace engine::render;

namespace {

class RenderedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = render_test::openGlWindow(error);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    renderer_ = &runtime_.addSystem<Renderer>();
    ASSERT_TRUE(renderer_->attachGpu(&error)) << error;
    const glm::ivec2 size = window_->drawableSize();
    renderer_->setDrawableSize(size.x, size.y);

    auto& cam = runtime_.createObject("camera");
    camera_ = &cam.addComponent<Camera>();
    cam.transform().setPosition({0.0f, 4.0f, -12.0f});
    cam.transform().setRotation(math::fromEuler(12.0f, 0.0f, 0.0f));  // a little down
  }
  void TearDown() override {
    if (renderer_) renderer_->releaseGpu();
  }

  MeshRenderer& addBox(const glm::vec3& at, const glm::vec4& color, float size = 2.0f) {
    auto& o = runtime_.createObject("box");
    o.transform().setPosition(at);
    o.transform().setLocalScale(glm::vec3(size));
    auto material = std::make_shared<Material>("Lit");
    material->setColor(props::Color, color);
    return o.addComponent<MeshRenderer>(primitives::box(), material);
  }

  // A flat sea-blue water plane at y = 0 reaching past the fog.
  void addSea() {
    auto& o = runtime_.createObject("sea");
    o.transform().setLocalScale(glm::vec3(4000.0f, 1.0f, 4000.0f));
    auto material = std::make_shared<Material>("Unlit");
    material->setColor(props::Color, hexColor(0x1580a8));
    o.addComponent<MeshRenderer>(primitives::quad(), material);
  }

  std::shared_ptr<Texture> frame() {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(pixels, w, h));
    return std::make_shared<Texture>(w, h, std::move(pixels));
  }

  // The scene drawn now, read back: pictures compared byte for byte.
  std::vector<uint8_t> renderedPixels() {
    renderer_->render(runtime_);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(pixels, w, h));
    return pixels;
  }

  Runtime runtime_;
  std::unique_ptr<app::Window> window_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
};

bool isSeaColor(const glm::vec4& c) {
  // Between deep #0b4f7c and shallow #1fb5c9, lit and with some sky in it: little red,
  // blue and green well above it. The sky (#3d8fe0 .. #bfe6ff) has far more red.
  return c.x < 0.22f && c.z > c.x + 0.2f && c.y > c.x + 0.1f;
}

bool isSkyColor(const glm::vec4& c) {
  return c.x > 0.2f && c.z > 0.8f && c.z >= c.y;
}

TEST_F(RenderedScene, SeaFillsTheLowerPartSkyTheTopAndTheBoxShows) {
  addSea();
  addBox({0.0f, 0.5f, 8.0f}, hexColor(0xe63946));
  const std::string path =
      (std::filesystem::temp_directory_path() / "wr_render_scene_test.png").string();
  renderer_->captureNextFrame(path);
  runtime_.runFrame(1.0f / 60.0f);
  ASSERT_TRUE(renderer_->captureSucceeded()) << renderer_->captureError();

  std::string error;
  auto shot = Texture::loadPng(path, &error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);

  // The lower quarter is sea, nearly everywhere.
  int sea = 0, samples = 0;
  for (int y = 540; y < 720; y += 9)
    for (int x = 0; x < 1280; x += 16, ++samples) sea += isSeaColor(shot->pixel(x, y));
  EXPECT_GT(sea, samples * 9 / 10) << "sea pixels " << sea << " of " << samples;

  // The top rows are sky.
  int sky = 0, skySamples = 0;
  for (int x = 0; x < 1280; x += 16, ++skySamples) sky += isSkyColor(shot->pixel(x, 8));
  EXPECT_GT(sky, skySamples * 9 / 10) << "top row: " << glm::to_string(shot->pixel(640, 8));

  // The box shows red where the camera projects the upper half (waves wash over the rest).
  const auto centre = camera_->worldToScreen({0.0f, 1.0f, 8.0f});
  ASSERT_TRUE(centre);
  int red = 0;
  for (int dy = -6; dy <= 6; dy += 3)
    for (int dx = -6; dx <= 6; dx += 3) {
      const glm::vec4 c = shot->pixel(int(centre->x) + dx, int(centre->y) + dy);
      red += c.x > 0.3f && c.x > c.y * 2.0f && c.x > c.z * 1.6f;
    }
  EXPECT_GE(red, 20) << "centre: " << glm::to_string(shot->pixel(int(centre->x), int(centre->y)));
  if (!HasFailure()) std::filesystem::remove(path);  // kept to look at when it fails
}

TEST_F(RenderedScene, InstancedCopiesAllDrawInOneCall) {
  auto& o = runtime_.createObject("row");
  auto& inst = o.addComponent<InstancedMeshRenderer>();
  inst.mesh = primitives::box();
  inst.material = std::make_shared<Material>("Unlit");
  inst.material->setColor(props::Color, hexColor(0xf4c430));
  const float xs[] = {-4.0f, 0.0f, 4.0f};
  for (float x : xs)
    inst.instances.push_back(math::trs({x, 2.0f, 6.0f}, glm::quat(1, 0, 0, 0), glm::vec3(1.5f)));
  renderer_->settings().fog = false;
  runtime_.runFrame(1.0f / 60.0f);
  auto shot = frame();
  // Sky + one instanced call (no sea in this scene).
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
  for (float x : xs) {
    const auto p = camera_->worldToScreen({x, 2.0f, 6.0f});
    ASSERT_TRUE(p);
    const glm::vec4 c = shot->pixel(int(p->x), int(p->y));
    EXPECT_NEAR(c.x, hexColor(0xf4c430).x, 0.02f) << "instance at x=" << x;
    EXPECT_NEAR(c.z, hexColor(0xf4c430).z, 0.02f) << "instance at x=" << x;
  }
}

TEST_F(RenderedScene, OverlaysDrawLastOverThePostProcessedFrame) {
  auto profile = std::make_shared<PostProcessProfile>();
  profile->vignette.active = true;
  profile->vignette.intensity = 1.0f;
  profile->vignette.color = glm::vec4(0, 0, 0, 1);
  runtime_.createObject("volume").addComponent<PostProcessVolume>().profile = profile;
  OverlayContext seen{0, 0, nullptr, nullptr};
  renderer_->addOverlay([&](const OverlayContext& ctx) {
    seen = ctx;
    // A HUD panel in the top left corner, where the vignette is darkest, drawn as the UI
    // draws: a quad batch handed to the backend's surface.
    const glm::u8vec4 accent{255, 209, 102, 255};
    const OverlayVertex quad[] = {{{0, 0}, {0, 0}, accent},
                                  {{40, 0}, {1, 0}, accent},
                                  {{40, 40}, {1, 1}, accent},
                                  {{0, 40}, {0, 1}, accent}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    const OverlayDraw draw{{}, 0, 6};
    ASSERT_NE(ctx.surface, nullptr);
    ctx.surface->drawOverlay({quad, indices, {&draw, 1}, {}}, ctx.drawableWidth,
                             ctx.drawableHeight);
  });
  runtime_.runFrame(1.0f / 60.0f);
  EXPECT_EQ(seen.drawableWidth, 1280);
  EXPECT_EQ(seen.drawableHeight, 720);
  EXPECT_EQ(seen.mainCamera, camera_);
  auto shot = frame();
  const glm::vec4 panel = shot->pixel(20, 20);
  EXPECT_NEAR(panel.x, 1.0f, 0.01f);
  EXPECT_NEAR(panel.y, 0.82f, 0.01f);
  // Next to the panel the vignette has darkened the frame.
  const glm::vec4 beside = shot->pixel(20, 60);
  EXPECT_LT(beside.x + beside.y + beside.z, 0.6f);
}

// The vignette darkens the corners in proportion to the volume's weight.
TEST_F(RenderedScene, PostProcessingScalesWithTheVolumeWeight) {
  auto profile = std::make_shared<PostProcessProfile>();
  profile->vignette.active = true;
  profile->vignette.intensity = 1.0f;
  profile->vignette.smoothness = 1.0f;
  auto& volume = runtime_.createObject("volume").addComponent<PostProcessVolume>();
  volume.profile = profile;
  auto cornerBrightness = [&](float weight) {
    volume.weight = weight;
    runtime_.runFrame(1.0f / 60.0f);
    const glm::vec4 c = frame()->pixel(4, 4);
    return c.x + c.y + c.z;
  };
  const float none = cornerBrightness(0.0f);
  const float half = cornerBrightness(0.5f);
  const float full = cornerBrightness(1.0f);
  EXPECT_GT(none, half + 0.1f);
  EXPECT_GT(half, full + 0.1f);
}

// The vignette's ring: clear out to (0.9 - smoothness) / 1.2 screen heights from the centre
// and smoothly to full strength at 0.9 / 1.2, measured with the screen's aspect, so on a
// wide screen the rim reaches further along the width than the height.
TEST_F(RenderedScene, VignetteRingFollowsTheScreensShape) {
  auto& cam = camera_->object().transform();
  cam.setRotation(math::fromEuler(90.0f, 0.0f, 0.0f));  // straight down: one flat colour
  addSea();
  auto profile = std::make_shared<PostProcessProfile>();
  profile->vignette = {true, 1.0f, 0.5f, glm::vec4(0, 0, 0, 1)};
  runtime_.createObject("volume").addComponent<PostProcessVolume>().profile = profile;
  runtime_.runFrame(1.0f / 60.0f);
  const std::shared_ptr<Texture> shot = frame();
  const int w = shot->width(), h = shot->height();
  ASSERT_GT(w, h) << "the case needs a wide screen";
  const glm::vec4 plain = shot->pixel(w / 2, h / 2);
  const float base = plain.x + plain.y + plain.z;
  ASSERT_GT(base, 0.3f);
  // Points as fractions of the way from the centre to the right edge and to the top edge.
  struct Point {
    float alongWidth, alongHeight;
  };
  const Point points[] = {{0.3f, 0.0f}, {0.6f, 0.0f}, {0.8f, 0.0f}, {0.97f, 0.0f},
                          {0.0f, 0.6f}, {0.0f, 0.97f}, {0.5f, 0.5f}, {0.7f, 0.7f}};
  for (const Point& pt : points) {
    const int x = w / 2 + int(pt.alongWidth * float(w / 2 - 1));
    const int y = h / 2 + int(pt.alongHeight * float(h / 2 - 1));
    const float ex = ((float(x) + 0.5f) / float(w) - 0.5f) * float(w) / float(h);
    const float ey = (float(y) + 0.5f) / float(h) - 0.5f;
    const float r = std::sqrt(ex * ex + ey * ey) * 1.2f;
    const float t = std::clamp((r - 0.4f) / 0.5f, 0.0f, 1.0f);
    const float want = base * (1.0f - t * t * (3.0f - 2.0f * t));
    const glm::vec4 c = shot->pixel(x, y);
    EXPECT_NEAR(c.x + c.y + c.z, want, 0.03f) << "pixel " << x << ", " << y << " at " << r;
  }
}

// A camera draws only the layers its culling mask takes.
TEST_F(RenderedScene, CullingMaskLeavesOutTheLayersItDoesNotTake) {
  addBox({0.0f, 1.0f, 8.0f}, hexColor(0xe63946)).object().setLayer(5);
  const auto centre = camera_->worldToScreen({0.0f, 1.0f, 8.0f});
  ASSERT_TRUE(centre);
  auto redAtBox = [&](uint32_t mask) {
    camera_->cullingMask = mask;
    renderer_->render(runtime_);
    const glm::vec4 c = frame()->pixel(int(centre->x), int(centre->y));
    return c.x > 0.3f && c.x > c.y * 2.0f && c.x > c.z * 1.6f;
  };
  EXPECT_TRUE(redAtBox(~0u));
  EXPECT_FALSE(redAtBox(~(1u << 5)));
  EXPECT_TRUE(redAtBox(1u << 5));
}

// A volume faded nearly out costs nothing: below what 8-bit output shows, the stage is a
// plain copy (no extra full-screen pass) and the picture is the one at weight 0.
TEST_F(RenderedScene, PostProcessingSkipsAVolumeTooFaintToShow) {
  addSea();
  addBox({3.0f, 0.5f, 8.0f}, hexColor(0xe63946));
  auto profile = std::make_shared<PostProcessProfile>();  // every effect, as a boost look
  profile->colorAdjustments = {true, 0.05f, 0.15f, 0.5f, glm::vec4(1.0f)};
  profile->vignette = {true, 0.4f, 0.55f, hexColor(0x19d3e6)};
  profile->bloom = {true, 0.4f, 0.75f};
  profile->chromaticAberration = {true, 0.35f};
  profile->radialBlur = {true, 0.4f, {0.5f, 0.5f}, 12};
  auto& volume = runtime_.createObject("volume").addComponent<PostProcessVolume>();
  volume.profile = profile;
  struct Look {
    int drawCalls;
    std::vector<uint8_t> pixels;
  };
  auto look = [&](float weight) {
    volume.weight = weight;
    renderer_->render(runtime_);  // the same moment each time: the waves stand still
    Look l{renderer_->lastFrameStats().drawCalls, {}};
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(l.pixels, w, h));
    return l;
  };
  const Look none = look(0.0f);
  // The last step of a half-second fade-out at 60 frames per second, and the one before.
  const float lastStep = 1.0f / (30.0f * 30.0f), stepBefore = 4.0f * lastStep;
  const Look faint = look(lastStep);
  EXPECT_EQ(faint.drawCalls, none.drawCalls);
  EXPECT_TRUE(faint.pixels == none.pixels);
  EXPECT_GT(look(stepBefore).drawCalls, none.drawCalls);
  const Look full = look(1.0f);
  EXPECT_GT(full.drawCalls, none.drawCalls);
  EXPECT_FALSE(full.pixels == none.pixels);
}

// A boost's radial blur keeps the middle of the screen, where the course ahead is read, as
// it is without the blur (no smear, no colour fringes), and streaks the rim: at every
// quality level, whatever resolution and taps that level gives the blur.
TEST_F(RenderedScene, RadialBlurLeavesTheClearMiddleSharpAndStreaksTheRim) {
  addSea();
  for (int i = -24; i <= 24; ++i)  // posts across the whole view, centre to rim
    addBox({1.5f * float(i), 1.0f, 14.0f}, i % 2 ? hexColor(0xe63946) : hexColor(0xf4c430), 0.6f);
  auto profile = std::make_shared<PostProcessProfile>();
  profile->radialBlur = {true, 1.0f, {0.5f, 0.5f}, 12, 0.25f, 0.7f};
  profile->chromaticAberration = {true, 0.5f};
  auto& volume = runtime_.createObject("volume").addComponent<PostProcessVolume>();
  volume.profile = profile;
  QualitySettings& quality = QualitySettings::of(runtime_);
  for (int level : {QualitySettings::kLow, QualitySettings::kMedium, QualitySettings::kHigh}) {
    quality.setLevel(level);
    volume.weight = 0.0f;
    renderer_->render(runtime_);
    const auto sharp = frame();
    volume.weight = 1.0f;
    renderer_->render(runtime_);
    const auto boosted = frame();
    float middleMost = 0.0f, rimSum = 0.0f;
    int rimCount = 0;
    for (int y = 0; y < sharp->height(); y += 2)
      for (int x = 0; x < sharp->width(); x += 2) {
        const glm::vec2 e((float(x) / float(sharp->width()) - 0.5f) * 16.0f / 9.0f,
                          float(y) / float(sharp->height()) - 0.5f);
        const glm::vec4 d = glm::abs(boosted->pixel(x, y) - sharp->pixel(x, y));
        const float change = d.x + d.y + d.z;
        if (glm::length(e) < 0.22f) middleMost = std::max(middleMost, change);
        if (glm::length(e) > 0.75f) {
          rimSum += change;
          ++rimCount;
        }
      }
    EXPECT_LE(middleMost, 3.0f / 255.0f) << "the middle is smeared at level " << level;
    ASSERT_GT(rimCount, 0);
    EXPECT_GT(rimSum / float(rimCount), 0.01f) << "the rim is not streaked at level " << level;
  }
}

// The glow is the same with the boost's blur as without it where the blur leaves the picture
// sharp (the blur's pass carries it to the composite), and it shows: a white block in the
// clear middle glows onto the sea around it, once.
TEST_F(RenderedScene, BloomGlowsTheSameInTheClearMiddleWithTheBlurOn) {
  addSea();
  addBox({0.0f, 1.0f, 10.0f}, glm::vec4(1.0f), 1.0f);
  auto profile = std::make_shared<PostProcessProfile>();
  profile->bloom = {true, 1.0f, 0.6f};
  profile->radialBlur = {false, 1.0f, {0.5f, 0.5f}, 12, 0.3f, 0.7f};
  auto& volume = runtime_.createObject("volume").addComponent<PostProcessVolume>();
  volume.profile = profile;
  volume.weight = 1.0f;
  const auto picture = [&](bool bloom, bool blur) {
    profile->bloom.active = bloom;
    profile->radialBlur.active = blur;
    renderer_->render(runtime_);  // the same moment each time: the waves stand still
    return frame();
  };
  const auto plain = picture(false, false), glow = picture(true, false),
             glowBlurred = picture(true, true);
  const auto centre = camera_->worldToScreen({0.0f, 1.0f, 10.0f});
  ASSERT_TRUE(centre);
  float added = 0.0f, apart = 0.0f;
  for (int dy = -60; dy <= 60; dy += 3)
    for (int dx = -60; dx <= 60; dx += 3) {
      const int x = int(centre->x) + dx, y = int(centre->y) + dy;
      const glm::vec4 d = glow->pixel(x, y) - plain->pixel(x, y);
      added = std::max(added, d.x + d.y + d.z);
      const glm::vec4 e = glm::abs(glowBlurred->pixel(x, y) - glow->pixel(x, y));
      apart = std::max(apart, e.x + e.y + e.z);
    }
  EXPECT_GT(added, 0.15f) << "the block glows";
  EXPECT_LE(apart, 9.0f / 255.0f) << "the glow changes with the blur on";
}

// With nothing to post-process the camera draws straight into the window: the picture
// (depth-tested sea and box, a blended pane, the overlay on top) is the one the camera's
// own target and its copy to the screen give, to the last bit.
TEST_F(RenderedScene, DrawingStraightToTheScreenGivesTheSamePicture) {
  addSea();
  addBox({2.0f, 0.3f, 8.0f}, hexColor(0xe63946));
  auto& pane = runtime_.createObject("pane");
  pane.transform().setPosition({-1.0f, 1.5f, 5.0f});
  pane.transform().setLocalScale(glm::vec3(3.0f));
  auto glass = std::make_shared<Material>("UnlitTransparent");
  glass->setColor(props::Color, glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
  pane.addComponent<MeshRenderer>(primitives::box(), glass);
  renderer_->addOverlay([](const OverlayContext& ctx) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, ctx.drawableHeight - 50, 40, 40);
    glClearColor(1.0f, 0.82f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  auto picture = [&](bool straight) {
    renderer_->settings().drawStraightToScreen = straight;
    return renderedPixels();  // the same moment each time: the waves stand still
  };
  const std::vector<uint8_t> throughTarget = picture(false);
  const std::vector<uint8_t> straight = picture(true);
  ASSERT_EQ(straight.size(), throughTarget.size());
  size_t differing = 0;
  for (size_t i = 0; i < straight.size(); ++i) differing += straight[i] != throughTarget[i];
  EXPECT_EQ(differing, 0u);
  // And back: a frame drawn straight leaves nothing behind for the next one through the target.
  EXPECT_TRUE(picture(false) == throughTarget);
}

// Renderers side by side with one mesh and one material are drawn in a single instanced
// call, and the picture is the one separate calls give (each with a material of its own).
TEST_F(RenderedScene, RenderersSharingMeshAndMaterialDrawInOneCallWithTheSamePicture) {
  renderer_->settings().fog = false;
  auto shared = std::make_shared<Material>("Lit");
  shared->setColor(props::Color, hexColor(0xef476f));
  const auto mesh = primitives::box();
  std::vector<MeshRenderer*> row;
  for (float x : {-4.0f, -1.0f, 2.0f, 5.0f}) {
    auto& o = runtime_.createObject("buoy");
    o.transform().setPosition({x, 1.0f, 6.0f + 0.5f * x});
    o.transform().setRotation(math::fromEuler(0.0f, 20.0f * x, 0.0f));
    row.push_back(&o.addComponent<MeshRenderer>(mesh, shared));
  }
  addBox({0.0f, 3.5f, 9.0f}, hexColor(0x2a9d8f));  // another material: a call of its own
  const std::vector<uint8_t> batched = renderedPixels();
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);  // the row, the box, the sky
  for (MeshRenderer* r : row) r->material();            // each its own copy: no batch
  const std::vector<uint8_t> separate = renderedPixels();
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 6);
  EXPECT_TRUE(batched == separate);
  const auto p = camera_->worldToScreen({2.0f, 1.0f, 7.0f});
  ASSERT_TRUE(p);
  const glm::vec4 c = frame()->pixel(int(p->x), int(p->y));
  EXPECT_GT(c.x, c.z) << glm::to_string(c);  // the buoy's pink, lit
}

// Renderers wholly out of the camera's view are not drawn at all (no call, no vertices
// shaded) and the picture is the one without them; one whose centre lies outside but whose
// scaled mesh reaches into the view is drawn.
TEST_F(RenderedScene, RenderersOutOfViewAreLeftOutWithTheSamePicture) {
  addSea();
  addBox({0.0f, 1.0f, 8.0f}, hexColor(0x2a9d8f));
  auto glass = std::make_shared<Material>("UnlitTransparent");
  glass->setColor(props::Color, glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
  auto& pane = runtime_.createObject("pane");
  pane.transform().setPosition({-2.0f, 1.5f, 5.0f});
  pane.addComponent<MeshRenderer>(primitives::box(), glass);
  const std::vector<uint8_t> alone = renderedPixels();
  const int calls = renderer_->lastFrameStats().drawCalls;
  // Behind the camera, far to the right, above the view, and a pane behind: each a call of its
  // own (different colours) were they drawn.
  addBox({0.0f, 2.0f, -30.0f}, hexColor(0xe63946));
  addBox({200.0f, 1.0f, 20.0f}, hexColor(0xf4c430));
  addBox({0.0f, 90.0f, 10.0f}, hexColor(0x8338ec));
  auto& behind = runtime_.createObject("pane behind");
  behind.transform().setPosition({0.0f, 2.0f, -25.0f});
  behind.addComponent<MeshRenderer>(primitives::box(), glass);
  EXPECT_TRUE(renderedPixels() == alone);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, calls);
  // Its centre far to the left, its 60 m reaching the view's left edge.
  addBox({-42.0f, 1.0f, 10.0f}, hexColor(0xe63946), 60.0f);
  EXPECT_FALSE(renderedPixels() == alone);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, calls + 1);
}

}  // namespace
