// Pass order by event, temporary target sizes, preview cameras and the headless renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace engine::render;

namespace {

// Runs small test passes through the pipeline and the renderer with no GPU attached, and checks
// what was planned and what ran. A feature enqueues its passes for a camera, the pipeline places
// them among the built-in stages by event number, and executing a pass either records its name or
// asks for a temporary target. Most cases set up a runtime with a renderer and cameras, run a
// frame and then read the renderer's record of that last frame.
class NamedPass : public RenderPass {
 public:
  NamedPass(std::string name, int event, std::vector<std::string>* ran)
      : RenderPass(std::move(name), event), ran_(ran) {}
  void execute(const CameraContext&, CommandBuffer&) override { ran_->push_back(name()); }

 private:
  // Not owned: it points at a vector local to the test, which must outlive every frame that runs
  // this pass.
  std::vector<std::string>* ran_;
};

// Enqueues its passes in the order given.
class ListFeature : public RenderFeature {
 public:
  ListFeature() : RenderFeature("list") {}
  std::vector<std::unique_ptr<RenderPass>> passes;
  void addPasses(const CameraContext&, PassQueue& queue) override {
    // The queue is handed a reference while the feature keeps ownership, so the passes must stay
    // alive as long as steps built from them are in use.
    for (auto& p : passes) queue.enqueue(*p);
  }
};

struct OrderCase {
  const char* label;
  // Pairs of pass name and event number, in the order they are enqueued.
  std::vector<std::pair<std::string, int>> enqueued;
  std::vector<std::string> expected;
};

class PassOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PassOrder, RunsByEventThenEnqueueOrderAroundTheStages) {
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  runtime.createObject("camera").addComponent<Camera>();
  std::vector<std::string> ran;
  auto feature = std::make_shared<ListFeature>();
  for (const auto& [name, event] : GetParam().enqueued)
    feature->passes.push_back(std::make_unique<NamedPass>(name, event, &ran));
  renderer.pipeline().addFeature(feature);
  runtime.runFrame(1.0f / 60.0f);
  EXPECT_EQ(renderer.lastFrameSteps(), GetParam().expected);
  // The passes really ran, in the same order, headless.
  std::vector<std::string> passesOnly;
  // The built-in stages never go through NamedPass, so their names are dropped before comparing
  // with ran. A case must not give a pass one of these five names, or it would be missing from the
  // expected list.
  for (const std::string& s : GetParam().expected)
    if (s != "Opaques" && s != "Sky" && s != "Transparents" && s != "PostProcessing" &&
        s != "Overlays")
      passesOnly.push_back(s);
  EXPECT_EQ(ran, passesOnly);
}

// The cases pin where the stages sit among the event numbers: 250 comes before Opaques and 300
// after it, 350 before Sky and 400 after it, 600 after PostProcessing, and even 1000 still before
// Overlays. Within one number the enqueue order decides, so b, a, c at 400 are not sorted by name.
INSTANTIATE_TEST_SUITE_P(
    Events, PassOrder,
    ::testing::Values(
        OrderCase{
            "stages alone", {}, {"Opaques", "Sky", "Transparents", "PostProcessing", "Overlays"}},
        OrderCase{"one of each documented event, enqueued backwards",
                  {{"after post", 600}, {"after sky", 400}, {"before opaques", 250}},
                  {"before opaques", "Opaques", "Sky", "after sky", "Transparents",
                   "PostProcessing", "after post", "Overlays"}},
        OrderCase{"equal events keep enqueue order",
                  {{"b", 400}, {"a", 400}, {"c", 400}, {"z", 250}, {"y", 250}},
                  {"z", "y", "Opaques", "Sky", "b", "a", "c", "Transparents", "PostProcessing",
                   "Overlays"}},
        OrderCase{"between stages and at the extremes",
                  {{"late", 1000}, {"first", 0}, {"after opaques", 300}, {"before sky", 350}},
                  {"first", "Opaques", "after opaques", "before sky", "Sky", "Transparents",
                   "PostProcessing", "late", "Overlays"}}),
    [](const auto& info) {
      // GoogleTest wants unique test names made of letters, digits and underscores, so "stages
      // alone" becomes stages_alone. Two labels that differ only in punctuation would collide.
      std::string s = info.param.label;
      for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return s;
    });

// Features decide for preview cameras and mirrored views themselves; mirrored views get no
// post-processing and no overlays.
TEST(PassOrder, WhichCamerasGetFeaturePassesPostProcessingAndOverlays) {
  Runtime runtime;
  // A pipeline on its own, without a Renderer: no frame is run, only the planned step names are
  // looked at.
  RenderPipeline pipeline;
  std::vector<std::string> ran;
  auto feature = std::make_shared<ListFeature>();
  feature->passes.push_back(std::make_unique<NamedPass>("fx", 400, &ran));
  pipeline.addFeature(feature);
  auto& camera = runtime.createObject("camera").addComponent<Camera>();
  std::vector<RenderStep> steps;
  // Captures steps by reference, so each call lists what the latest buildSteps left there.
  auto names = [&] {
    std::vector<std::string> out;
    for (const RenderStep& s : steps) out.push_back(s.name());
    return out;
  };
  camera.isPreview = true;
  pipeline.buildSteps({camera, runtime, 100, 100, {}, {}, false}, steps);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"Opaques", "Sky", "fx", "Transparents", "PostProcessing"}));
  camera.isPreview = false;
  // The vector still holds the preview's five steps and four are expected now, so buildSteps must
  // replace old steps, not append to them.
  pipeline.buildSteps({camera, runtime, 100, 100, {}, {}, false, true, propertyId("_Mirror")},
                      steps);
  EXPECT_EQ(names(), (std::vector<std::string>{"Opaques", "Sky", "fx", "Transparents"}));
  feature->enabled = false;
  pipeline.buildSteps({camera, runtime, 100, 100, {}, {}, true}, steps);
  // With fx gone, five is reached by the built-in stages alone, Overlays included.
  EXPECT_EQ(names().size(), 5u) << "a disabled feature adds nothing";
}

// Asks for a target 1/divisor the size of its camera.
class ScaledTargetPass : public RenderPass {
 public:
  explicit ScaledTargetPass(int divisor) : RenderPass("scaled", 400), divisor_(divisor) {}
  void execute(const CameraContext& ctx, CommandBuffer& cmd) override {
    // The target is requested before it is bound under the same id, and its size comes from the
    // camera being drawn.
    cmd.getTemporaryTarget(propertyId("_WaterFXTexture"),
                           RenderTargetDesc::scaled(ctx.width, ctx.height, divisor_));
    cmd.setRenderTarget(propertyId("_WaterFXTexture"));
    cmd.drawRenderers("WaterFX");
  }

 private:
  int divisor_;
};

class OneFeature : public RenderFeature {
 public:
  explicit OneFeature(RenderPass& pass) : RenderFeature("one"), pass_(pass) {}
  void addPasses(const CameraContext&, PassQueue& q) override { q.enqueue(pass_); }

 private:
  // Only a reference: the pass lives on the test's stack and must outlive every frame run with
  // this feature.
  RenderPass& pass_;
};

struct SizeCase {
  int width, height, divisor, expectedWidth, expectedHeight;
};

class TemporaryTargetSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TemporaryTargetSize, DividesTheCameraSizeAsIntegers) {
  const SizeCase c = GetParam();
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  // Must come before the frame, since the camera's size, and through it ctx.width and ctx.height,
  // follows the drawable.
  renderer.setDrawableSize(c.width, c.height);  // what the window would report
  runtime.createObject("camera").addComponent<Camera>();
  ScaledTargetPass pass(c.divisor);
  renderer.pipeline().addFeature(std::make_shared<OneFeature>(pass));
  runtime.runFrame(1.0f / 60.0f);
  ASSERT_EQ(renderer.lastTemporaryTargets().size(), 1u);
  const auto& [id, desc] = renderer.lastTemporaryTargets()[0];
  EXPECT_EQ(id, propertyId("_WaterFXTexture"));
  EXPECT_EQ(desc.width, c.expectedWidth);
  EXPECT_EQ(desc.height, c.expectedHeight);
}

// Division rounds down: 361 / 2 = 180, 1281 / 4 = 320, 721 / 4 = 180. For 3x1 by 4 both quotients
// are 0 and are raised to 1, and a divisor of 0 acts like 1.
INSTANTIATE_TEST_SUITE_P(Sizes, TemporaryTargetSize,
                         ::testing::Values(SizeCase{640, 361, 2, 320, 180},
                                           SizeCase{1280, 720, 2, 640, 360},
                                           SizeCase{1281, 721, 4, 320, 180},
                                           SizeCase{3, 1, 4, 1, 1},  // never below one pixel
                                           SizeCase{800, 600, 1, 800, 600},
                                           SizeCase{800, 600, 0, 800, 600}));  // a bad divisor

TEST(Renderer, SizesEveryCameraToTheDrawableAndTellsListenersBeforeEach) {
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  renderer.setDrawableSize(2560, 1440);  // a high-DPI drawable behind a 1280x720 window
  auto& low = runtime.createObject("low").addComponent<Camera>();
  auto& high = runtime.createObject("high").addComponent<Camera>();
  low.depth = -1;
  high.depth = 5;
  std::vector<std::pair<Camera*, int>> seen;
  // The width is copied during the call, so finding 2560 later proves the camera was sized before
  // its listener ran.
  renderer.addBeforeCameraListener([&](Camera& c) { seen.emplace_back(&c, c.pixelWidth); });
  runtime.runFrame(1.0f / 60.0f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, &low) << "increasing depth: the main camera last";
  EXPECT_EQ(seen[1].first, &high);
  EXPECT_EQ(seen[0].second, 2560);
  EXPECT_EQ(high.pixelHeight, 1440);
}

// The mirrored view costs a scene draw: only cameras that draw a layer reading it get one.
TEST(Renderer, DrawsTheMirrorOnlyForCamerasThatShowItsReceivers) {
  struct Case {
    const char* label;
    uint32_t cameraMask;
    bool preview;
    int cameras;  // drawn this frame: 2 with the mirrored view
  };
  // The mirror's receivers are on layer 4. The masks ~0u and 1u << 4 contain that bit and add the
  // mirrored view; ~(1u << 4) and 0 lack it, leaving just the camera itself. The preview has the
  // bit but still gets no mirror.
  const Case cases[] = {{"the sea in view", ~0u, false, 2},
                        {"only the sea's layer", 1u << 4, false, 2},
                        {"everything but the sea", ~(1u << 4), false, 1},
                        {"nothing at all (a HUD camera)", 0u, false, 1},
                        {"a preview", ~0u, true, 1}};
  for (const Case& c : cases) {
    // A fresh runtime per case keeps earlier cameras and mirrors out of the count.
    Runtime runtime;
    auto& renderer = runtime.addSystem<Renderer>();
    auto& camera = runtime.createObject("camera").addComponent<Camera>();
    camera.cullingMask = c.cameraMask;
    camera.isPreview = c.preview;
    runtime.createObject("mirror").addComponent<PlanarReflection>().receiverMask = 1u << 4;
    runtime.runFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer.lastFrameStats().cameras, c.cameras) << c.label;
  }
}

TEST(Renderer, ScreenshotWithoutAGpuFailsWithAReason) {
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  runtime.createObject("camera").addComponent<Camera>();
  renderer.captureAt("/nonexistent/never.png", 0.05);
  runtime.runFrame(1.0f / 60.0f);  // game time 0: not yet
  EXPECT_FALSE(renderer.captureDone());
  // These frames fall at 1/60, 2/60 and 3/60 s, and the last reaches the requested 0.05.
  for (int i = 0; i < 3; ++i) runtime.runFrame(1.0f / 60.0f);  // 0.05 s
  // Done and succeeded are separate: a capture that cannot work still finishes, so code waiting on
  // captureDone does not wait forever.
  EXPECT_TRUE(renderer.captureDone());
  EXPECT_FALSE(renderer.captureSucceeded());
  EXPECT_NE(renderer.captureError().find("headless"), std::string::npos);
}

}  // namespace
