// What render passes get from the renderer, read back from the GPU: blend factors taken
// from the material, the camera's depth after the opaque stage, and the mirrored view of a
// PlanarReflection.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "GlTestContext.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace engine::render;

namespace {

const char* const kFlatVertex = R"(
void main() { gl_Position = wr_ViewProj * (wrModelMatrix() * vec4(a_position, 1.0)); }
)";
const char* const kFlatFragment = R"(
uniform vec4 _Color;
void main() { fragColor = _Color; }
)";
// The world position under each pixel, from the depth the opaque stage left: y / 10 + 0.5 in
// red, z / 100 in green.
const char* const kWorldFromDepthFragment = R"(
uniform sampler2D _CameraDepthTexture;
void main() {
  vec2 uv = gl_FragCoord.xy / wr_ScreenSize;
  float d = texture(_CameraDepthTexture, uv).r;
  vec4 p = wr_InvViewProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  vec3 world = p.xyz / p.w;
  fragColor = vec4(world.y / 10.0 + 0.5, world.z / 100.0, 0.0, 1.0);
}
)";

std::shared_ptr<Shader> testShader(const char* fragment, RenderState state, int queue) {
  ShaderPass pass;
  pass.name = "Main";
  pass.vertexSource = kFlatVertex;
  pass.fragmentSource = fragment;
  pass.state = state;
  return std::make_shared<Shader>("Test/Flat", std::vector<ShaderPass>{pass}, queue);
}

// Draws one mesh at one event, reading the camera's depth if asked.
class MeshPass : public RenderPass {
 public:
  MeshPass(int event, std::shared_ptr<Material> material, glm::mat4 matrix)
      : RenderPass("mesh", event), material_(std::move(material)), matrix_(matrix) {}
  void execute(const CameraContext&, CommandBuffer& commands) override {
    commands.drawMesh(primitives::quad(), matrix_, material_);
  }

 private:
  std::shared_ptr<Material> material_;
  glm::mat4 matrix_;
};

// Copies a named texture onto the screen after post-processing.
class ShowTexturePass : public RenderPass {
 public:
  explicit ShowTexturePass(PropertyId texture)
      : RenderPass("show", RenderPassEvent::AfterRenderingPostProcessing), texture_(texture) {}
  void execute(const CameraContext& context, CommandBuffer& commands) override {
    if (!context.isReflection) commands.blit(texture_, kCameraTarget);  // the camera's only
  }

 private:
  PropertyId texture_;
};

class OnePass : public RenderFeature {
 public:
  explicit OnePass(RenderPass& pass) : RenderFeature("one"), pass_(pass) {}
  void addPasses(const CameraContext&, PassQueue& queue) override { queue.enqueue(pass_); }

 private:
  RenderPass& pass_;
};

class RenderedPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = render_test::openGlWindow(error);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    renderer_ = &runtime_.addSystem<Renderer>();
    ASSERT_TRUE(renderer_->attachGpu(&error)) << error;
    const glm::ivec2 size = window_->drawableSize();
    renderer_->setDrawableSize(size.x, size.y);
    renderer_->settings().fog = false;
    auto& cam = runtime_.createObject("camera");
    camera_ = &cam.addComponent<Camera>();
    cam.transform().setPosition({0.0f, 3.0f, -10.0f});
    cam.transform().setRotation(math::fromEuler(10.0f, 0.0f, 0.0f));
  }
  void TearDown() override {
    if (renderer_) renderer_->releaseGpu();
  }

  MeshRenderer& addBox(const glm::vec3& at, const glm::vec3& size, std::shared_ptr<Material> m) {
    auto& o = runtime_.createObject("box");
    o.transform().setPosition(at);
    o.transform().setLocalScale(size);
    return o.addComponent<MeshRenderer>(primitives::box(), std::move(m));
  }
  std::shared_ptr<Material> flat(const glm::vec4& color) {
    auto m = std::make_shared<Material>(testShader(kFlatFragment, {}, RenderQueue::Geometry));
    m->setColor(props::Color, color);
    return m;
  }
  glm::vec4 pixelAt(const glm::vec3& world) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(pixels, w, h));
    const auto p = camera_->worldToScreen(world);
    EXPECT_TRUE(p);
    return Texture(w, h, std::move(pixels)).pixel(int(p->x), int(p->y));
  }

  Runtime runtime_;
  std::unique_ptr<app::Window> window_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
};

struct BlendCase {
  const char* label;
  int src, dst;
  glm::vec3 expected;
};

// A pane of (0.5, 0.5, 1, alpha 0.5) over a wall of (0.8, 0.6, 0.4).
TEST_F(RenderedPasses, BlendFactorsComeFromTheMaterial) {
  addBox({0.0f, 3.0f, 12.0f}, {30.0f, 20.0f, 1.0f}, flat({0.8f, 0.6f, 0.4f, 1.0f}));
  RenderState state;
  state.blendFromMaterial = true;
  state.depthWrite = false;
  auto pane =
      std::make_shared<Material>(testShader(kFlatFragment, state, RenderQueue::Transparent));
  pane->setColor(props::Color, {0.5f, 0.5f, 1.0f, 0.5f});
  addBox({0.0f, 3.0f, 4.0f}, {2.0f, 2.0f, 0.2f}, pane);
  const BlendCase cases[] = {
      {"multiply: destination colour, zero", 2, 0, {0.4f, 0.3f, 0.4f}},
      {"overwrite: one, zero", 1, 0, {0.5f, 0.5f, 1.0f}},
      {"keep: zero, one", 0, 1, {0.8f, 0.6f, 0.4f}},
      {"alpha: source alpha, one minus source alpha", 5, 10, {0.65f, 0.55f, 0.7f}},
      {"a number outside the list: the pass's own blend (opaque)", 42, 0, {0.5f, 0.5f, 1.0f}},
  };
  for (const BlendCase& c : cases) {
    pane->setInt(propertyId("_SrcBlend"), c.src);
    pane->setInt(propertyId("_DstBlend"), c.dst);
    renderer_->render(runtime_);
    const glm::vec4 p = pixelAt({0.0f, 3.0f, 4.0f});
    EXPECT_NEAR(p.x, c.expected.x, 0.02f) << c.label << ": " << glm::to_string(p);
    EXPECT_NEAR(p.y, c.expected.y, 0.02f) << c.label << ": " << glm::to_string(p);
    EXPECT_NEAR(p.z, c.expected.z, 0.02f) << c.label << ": " << glm::to_string(p);
  }
  // And back to the multiply after the others: nothing of the last state lingers.
  pane->setInt(propertyId("_SrcBlend"), 2);
  pane->setInt(propertyId("_DstBlend"), 0);
  renderer_->render(runtime_);
  EXPECT_NEAR(pixelAt({0.0f, 3.0f, 4.0f}).x, 0.4f, 0.02f);
}

// A pass after the opaques rebuilds the world position of the floor from the depth, copied
// from the camera's own target or, when nothing keeps the camera off the window, from the
// window's depth buffer.
TEST_F(RenderedPasses, PassesAfterTheOpaquesReadTheCameraDepth) {
  addBox({0.0f, 0.0f, 30.0f}, {60.0f, 2.0f, 60.0f}, flat(glm::vec4(1.0f)));  // top at y = 1
  RenderState state;
  state.depthTest = false;
  state.depthWrite = false;
  state.cull = CullMode::Off;
  auto readDepth =
      std::make_shared<Material>(testShader(kWorldFromDepthFragment, state, RenderQueue::Geometry));
  MeshPass pass(RenderPassEvent::AfterRenderingSky + 1, readDepth,
                math::trs({0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(1000.0f)));
  pass.setReadsCameraDepth(true);
  renderer_->pipeline().addFeature(std::make_shared<OnePass>(pass));
  for (bool throughTarget : {true, false}) {
    pass.setReadsCameraTarget(throughTarget);
    renderer_->render(runtime_);
    renderer_->render(runtime_);  // a window that refuses the copy: off-screen from then on
    for (float z : {5.0f, 20.0f, 40.0f}) {
      const glm::vec4 p = pixelAt({0.0f, 1.0f, z});
      EXPECT_NEAR(p.x, 0.6f, 0.01f) << "height at z " << z << " through target " << throughTarget
                                    << ": " << glm::to_string(p);
      EXPECT_NEAR(p.y * 100.0f, z, 1.0f) << "distance at z " << z;
    }
  }
  // Without asking, the pass reads no depth (white: the far plane everywhere).
  pass.setReadsCameraDepth(false);
  renderer_->render(runtime_);
  EXPECT_GT(std::abs(pixelAt({0.0f, 1.0f, 20.0f}).x - 0.6f), 0.1f);
}

// The mirrored view: what stands above the water shows mirrored, what lies under it and the
// mirror's own layer do not.
TEST_F(RenderedPasses, PlanarReflectionMirrorsWhatIsAboveThePlaneOnly) {
  constexpr int kSeaLayer = 4;
  addBox({0.0f, 2.0f, 12.0f}, glm::vec3(2.0f), flat(hexColor(0xe63946)));      // above
  addBox({5.0f, -3.0f, 12.0f}, glm::vec3(2.0f), flat(glm::vec4(0, 1, 0, 1)));  // under
  addBox({0.0f, -0.5f, 40.0f}, {400.0f, 1.0f, 400.0f}, flat(glm::vec4(0, 0, 1, 1)))
      .object()
      .setLayer(kSeaLayer);
  auto& mirror = runtime_.createObject("mirror").addComponent<PlanarReflection>();
  mirror.cullingMask = ~(1u << kSeaLayer);
  ShowTexturePass show(propertyId("_PlanarReflectionTexture"));
  renderer_->pipeline().addFeature(std::make_shared<OnePass>(show));
  std::vector<glm::vec3> eyes;
  renderer_->addBeforeCameraListener([&](Camera& c) { eyes.push_back(c.transform().position()); });
  renderer_->render(runtime_);

  ASSERT_EQ(eyes.size(), 2u) << "the mirrored view first, then the camera";
  EXPECT_NEAR(eyes[0].y, -3.0f, 1e-4f);
  EXPECT_NEAR(eyes[1].y, 3.0f, 1e-4f);
  EXPECT_EQ(Camera::main(runtime_), camera_);
  EXPECT_EQ(mirror.view()->pixelWidth, 640);

  const glm::vec4 red = pixelAt({0.0f, -2.0f, 12.0f});  // where the red box's mirror image is
  EXPECT_GT(red.x, 0.7f) << glm::to_string(red);
  EXPECT_LT(red.y, 0.35f) << glm::to_string(red);
  const glm::vec4 under = pixelAt({5.0f, 3.0f, 12.0f});  // the green box's, were it drawn
  EXPECT_LT(under.y, under.z) << "the box under the plane is cut away: " << glm::to_string(under);
  const glm::vec4 open = pixelAt({-8.0f, -1.0f, 30.0f});  // open water mirrors the sky
  EXPECT_GT(open.x, 0.2f) << "the sea's own layer is left out: " << glm::to_string(open);
}

// The mirrored view's near plane lies on the water: of two points on one line of sight, the
// one just above the plane is drawn and the one just under it is not; depth stays in range.
TEST(PlanarReflection, ObliqueNearPlaneCutsAtTheMirrorPlane) {
  Runtime runtime;
  auto& cam = runtime.createObject("camera").addComponent<Camera>();
  cam.transform().setPosition({2.0f, 5.0f, -20.0f});
  cam.transform().setRotation(math::fromEuler(20.0f, 15.0f, 0.0f));
  auto& mirror = runtime.createObject("mirror").addComponent<PlanarReflection>();
  mirror.planeHeight = 0.5f;
  mirror.clipOffset = 0.0f;
  Camera& view = *mirror.prepareView(cam);
  const glm::mat4 vp = view.projection() * view.view();
  auto drawn = [&](const glm::vec3& p) {
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    return c.w > 0.0f && c.z >= -c.w && c.z <= c.w;
  };
  for (const glm::vec3& at : {glm::vec3(0, 0, 10), glm::vec3(-6, 0, 40), glm::vec3(9, 0, 120)}) {
    EXPECT_TRUE(drawn(at + glm::vec3(0, 0.5f + 0.05f, 0))) << glm::to_string(at);
    EXPECT_FALSE(drawn(at + glm::vec3(0, 0.5f - 0.05f, 0))) << glm::to_string(at);
    EXPECT_TRUE(drawn(at + glm::vec3(0, 8.0f, 0))) << "well above, far inside the frustum";
  }
  // The mirrored view of a point lands where the camera sees the point's mirror image.
  const glm::vec3 p(3.0f, 4.0f, 30.0f);
  const glm::vec4 a = vp * glm::vec4(p, 1.0f);
  const glm::vec4 b = cam.viewProjection() * glm::vec4(p.x, 1.0f - p.y, p.z, 1.0f);
  EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-4f);
  EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-4f);
  EXPECT_NEAR(view.transform().position().y, 1.0f - 5.0f, 1e-4f);
  EXPECT_FALSE(view.enabled()) << "never drawn on its own, never the main camera";
}

}  // namespace
