// The water feature on the GPU: the effects map as the sea reads it, and the caustics
// multiplied onto the shallows and nowhere else.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "content/water/CausticTexture.h"
#include "content/water/CausticsShader.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/water/WaterCausticsPass.h"
#include "game/water/WaterSystemFeature.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;
using namespace engine::render;
using WaterSystem::WaterSystemFeature;

namespace {

// Copies a named target onto the screen after post-processing.
class ShowPass : public RenderPass {
 public:
  // Running after post-processing means the copied values reach the screen without being graded,
  // and nothing the camera drew earlier shows through.
  explicit ShowPass(PropertyId texture)
      : RenderPass("show", RenderPassEvent::AfterRenderingPostProcessing), texture_(texture) {}
  void execute(const CameraContext&, CommandBuffer& commands) override {
    commands.blit(texture_, kCameraTarget);
  }

 private:
  PropertyId texture_;
};

class ShowFeature : public RenderFeature {
 public:
  explicit ShowFeature(RenderPass& pass) : RenderFeature("show"), pass_(pass) {}
  void addPasses(const CameraContext&, PassQueue& queue) override { queue.enqueue(pass_); }

 private:
  // Borrowed, not owned: the pass must outlive each frame rendered with this feature in the
  // pipeline.
  RenderPass& pass_;
};

// A transparent shader whose "WaterFX" pass writes foam red into the effects map.
std::shared_ptr<Shader> foamShader() {
  ShaderPass main;
  main.name = "Main";
  main.vertexSource =
      "void main() { gl_Position = wr_ViewProj * (wrModelMatrix() * vec4(a_position, 1.0)); }";
  // Alpha 0 under alpha blending leaves the picture as it was, so the box made with this shader
  // shows only through its WaterFX pass.
  main.fragmentSource = "void main() { fragColor = vec4(1.0, 1.0, 1.0, 0.0); }";
  main.state.blend = BlendMode::Alpha;
  // Starts as a copy to keep the same vertex shader; the name, tag, fragment shader and blend are
  // then replaced. The LightMode tag is what the effects map pass selects by.
  ShaderPass fx = main;
  fx.name = "WaterFX";
  fx.tags["LightMode"] = "WaterFX";
  fx.fragmentSource = "void main() { fragColor = vec4(1.0, 0.5, 0.5, 1.0); }";
  // Opaque, so the red of 1 replaces the cleared 0 instead of mixing with it. The other channels
  // repeat the clear value of 0.5.
  fx.state.blend = BlendMode::Opaque;
  return std::make_shared<Shader>("Test/Foam", std::vector<ShaderPass>{main, fx},
                                  RenderQueue::Transparent);
}

class WaterSystemRendered : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = render_test::openGlWindow(error);
    // Skipping ends SetUp before the renderer exists, yet TearDown still runs; hence its null
    // check.
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    renderer_ = &runtime_.addSystem<Renderer>();
    ASSERT_TRUE(renderer_->attachGpu(&error)) << error;
    const glm::ivec2 size = window_->drawableSize();
    renderer_->setDrawableSize(size.x, size.y);
    // Fog would tint surfaces by distance and upset the comparisons of exact colours.
    renderer_->settings().fog = false;
    auto& cam = runtime_.createObject("camera");
    camera_ = &cam.addComponent<Camera>();
    cam.transform().setPosition({0.0f, 6.0f, -10.0f});
    cam.transform().setRotation(math::fromEuler(20.0f, 0.0f, 0.0f));
    content::registerCausticsShader();
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so window_ and its context go before runtime_, which
    // owns the renderer. The GPU objects therefore have to be released here, while the context
    // still exists.
    if (renderer_) renderer_->releaseGpu();
  }
  MeshRenderer& addBox(const glm::vec3& at, const glm::vec3& size,
                       std::shared_ptr<Material> material) {
    auto& o = runtime_.createObject("box");
    o.transform().setPosition(at);
    o.transform().setLocalScale(size);
    return o.addComponent<MeshRenderer>(primitives::box(), std::move(material));
  }
  std::shared_ptr<Material> unlit(const glm::vec4& color) {
    auto m = std::make_shared<Material>("Unlit");
    m->setColor(props::Color, color);
    return m;
  }
  std::shared_ptr<Texture> frame() {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(pixels, w, h));
    return std::make_shared<Texture>(w, h, std::move(pixels));
  }
  glm::ivec2 screen(const glm::vec3& world) {
    const auto p = camera_->worldToScreen(world);
    EXPECT_TRUE(p);
    return {int(p->x), int(p->y)};
  }

  Runtime runtime_;
  std::unique_ptr<app::Window> window_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(WaterSystemRendered, TheEffectsMapHoldsTheClearColourWhereNothingDrawsIntoIt) {
  auto feature = std::make_shared<WaterSystemFeature>();
  renderer_->pipeline().addFeature(feature);
  ShowPass show(propertyId("_WaterFXMap"));
  renderer_->pipeline().addFeature(std::make_shared<ShowFeature>(show));
  // Its material is plain red, so any of it leaking into the map would show as red where the clear
  // value has 0.
  addBox({0.0f, 1.0f, 8.0f}, glm::vec3(2.0f), unlit(glm::vec4(1, 0, 0, 1)));  // no WaterFX pass
  renderer_->render(runtime_);
  const auto shot = frame();
  int other = 0;
  // A sparse grid over the whole frame is enough, since the map should be one flat colour. In 8
  // bits 0.5 comes back as 127 or 128, about 0.002 off and well within the 0.01 allowed.
  for (int y = 4; y < shot->height(); y += 37)
    for (int x = 4; x < shot->width(); x += 41) {
      const glm::vec4 c = shot->pixel(x, y);
      other +=
          std::abs(c.x) > 0.01f || std::abs(c.y - 0.5f) > 0.01f || std::abs(c.z - 0.5f) > 0.01f;
    }
  EXPECT_EQ(other, 0) << glm::to_string(shot->pixel(640, 360));

  // A renderer with a WaterFX pass draws into it (and only there, through that pass).
  auto foam = std::make_shared<Material>(foamShader());
  // Stands exactly where the red box does, so the same spot goes from red 0 in the map to 1.
  addBox({0.0f, 1.0f, 8.0f}, glm::vec3(2.0f), foam);
  renderer_->render(runtime_);
  const glm::ivec2 at = screen({0.0f, 1.0f, 8.0f});
  EXPECT_NEAR(frame()->pixel(at.x, at.y).x, 1.0f, 0.01f);
}

// A white sea floor 1 m under the water, shallow (1 m on the depth map) on the left and
// deep (40 m) on the right, and a white block standing out of the water in the shallows.
TEST_F(WaterSystemRendered, CausticsDarkenTheShallowsBetweenTheirLinesAndNothingElse) {
  // The box is 1 m thick around y = -1.5, so its top lies at -1; it spans x from -60 to 60.
  addBox({0.0f, -1.5f, 20.0f}, {120.0f, 1.0f, 80.0f}, unlit(glm::vec4(0.9f, 0.9f, 0.9f, 1)));
  addBox({-6.0f, 1.0f, 10.0f}, {3.0f, 2.0f, 3.0f}, unlit(glm::vec4(0.9f, 0.9f, 0.9f, 1)));
  // 1 / 40 * 255 + 0.5 is 6.875, cut to 6, which reads back as about 0.94 m.
  const uint8_t shallow = uint8_t(1.0f / 40.0f * 255.0f + 0.5f);
  auto depthMap =
      std::make_shared<Texture>(2, 1, std::vector<uint8_t>{shallow, 0, 0, 255, 255, 0, 0, 255});
  // Point sampling keeps the two depths apart with a sharp step; blending would spread a slope
  // between the shallow and the deep half.
  depthMap->filter = TextureFilter::Point;
  renderer_->setGlobalTexture(propertyId("_WaterDepthMap"), depthMap);
  // Min x, min z, then the size along x and z. Two texels across 120 m put the step at x = 0,
  // between the patches measured below.
  renderer_->setGlobalVector(propertyId("_WaterDepthRect"), {-60.0f, -20.0f, 120.0f, 100.0f});
  auto feature = std::make_shared<WaterSystemFeature>();
  feature->causticTexture = content::loadCausticTexture("/nonexistent");  // the pattern
  renderer_->pipeline().addFeature(feature);

  // Both frames show the same scene and differ only in this flag, so any change between them comes
  // from the caustics.
  feature->caustics = false;
  renderer_->render(runtime_);
  const auto plain = frame();
  feature->caustics = true;
  renderer_->render(runtime_);
  const auto lit = frame();

  // Over a patch of shallow floor, of deep floor and of the block's top: how much darker.
  auto change = [&](const glm::vec3& centre, int r = 20) {
    const glm::ivec2 c = screen(centre);
    // Both start at 0, so the result's x is the largest darkening and never negative, and its y
    // the strongest brightening and never positive.
    float darkest = 0.0f, brightest = 0.0f;
    for (int dy = -r; dy <= r; dy += 2)
      for (int dx = -r; dx <= r; dx += 2) {
        const float d = plain->pixel(c.x + dx, c.y + dy).x - lit->pixel(c.x + dx, c.y + dy).x;
        darkest = std::max(darkest, d);
        brightest = std::min(brightest, d);
      }
    return glm::vec2(darkest, brightest);
  };
  const glm::vec2 inShallows = change({-12.0f, -1.0f, 25.0f});
  const glm::vec2 inDeep = change({12.0f, -1.0f, 25.0f});
  // A smaller radius keeps the samples on the top of the block, which is only 3 m wide.
  const glm::vec2 aboveWater = change({-6.0f, 2.0f, 10.0f}, 6);
  EXPECT_GT(inShallows.x, 0.15f) << "the pattern darkens between its lines";
  // 1.5 / 255 lets one 8-bit step of rounding pass but not two.
  EXPECT_LE(-inShallows.y, 1.5f / 255.0f) << "a multiply never brightens";
  EXPECT_LT(inDeep.x, 0.02f) << "deep water has none";
  EXPECT_LE(aboveWater.x, 1.5f / 255.0f) << "above the water: untouched";

  // Debug: the factor itself over the final picture, white where nothing changes.
  feature->settings.debug = WaterSystemFeature::DebugMode::Caustics;
  // The debug mode is turned into blend factors, keyword and event only in the creation step, so
  // it has to run again before the next render.
  feature->create();
  renderer_->render(runtime_);
  const auto debug = frame();
  const glm::ivec2 top = screen({-6.0f, 2.0f, 10.0f});
  // The blend now replaces the picture, so a pixel shows the factor itself: 1 above the water,
  // where the multiply changed nothing.
  EXPECT_GT(debug->pixel(top.x, top.y).x, 0.99f);
  const glm::ivec2 deep = screen({12.0f, -1.0f, 25.0f});
  EXPECT_GT(debug->pixel(deep.x, deep.y).y, 0.97f);
}

// Drawn only over the shallows, the multiply changes the same pixels as over the whole quad:
// a floor sloping from the shore (left, near) to deep water across a map that is not square,
// so that a map read the wrong way round, a gap or a seam multiplied twice shows.
TEST_F(WaterSystemRendered, CausticsOverTheShallowsAloneMatchTheWholeQuad) {
  addBox({0.0f, -1.5f, 30.0f}, {160.0f, 1.0f, 120.0f}, unlit(glm::vec4(0.9f, 0.9f, 0.9f, 1)));
  const int w = 24, h = 10;
  std::vector<uint8_t> texels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float depth = 0.5f + 0.5f * float(x) + 1.5f * float(y);  // [m]
      texels.insert(texels.end(), {uint8_t(std::min(depth / 40.0f, 1.0f) * 255.0f), 0, 0, 255});
    }
  auto depthMap = std::make_shared<Texture>(w, h, std::move(texels));
  renderer_->setGlobalTexture(propertyId("_WaterDepthMap"), depthMap);
  renderer_->setGlobalVector(propertyId("_WaterDepthRect"), {-50.0f, -20.0f, 90.0f, 110.0f});
  auto feature = std::make_shared<WaterSystemFeature>();
  feature->causticTexture = content::loadCausticTexture("/nonexistent");
  renderer_->pipeline().addFeature(feature);
  ASSERT_TRUE(feature->causticsPass()->onlyOverShallows) << "the default in normal use";

  feature->caustics = false;
  renderer_->render(runtime_);
  const auto plain = frame();
  feature->caustics = true;
  renderer_->render(runtime_);
  const auto shallows = frame();
  feature->causticsPass()->onlyOverShallows = false;
  renderer_->render(runtime_);
  const auto whole = frame();

  int changed = 0, differ = 0;
  for (int y = 0; y < whole->height(); ++y)
    for (int x = 0; x < whole->width(); ++x) {
      changed += whole->pixel(x, y) != plain->pixel(x, y);
      differ += whole->pixel(x, y) != shallows->pixel(x, y);
    }
  EXPECT_GT(changed, whole->width() * whole->height() / 100)
      << "the caustics show here: " << changed;
  EXPECT_EQ(differ, 0);
}

}  // namespace
