// The cloud layer follows each rendering camera: placed at c * (1 - scale) for the camera at c,
// it queues its clouds for that camera only, and none for a preview camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/Renderer.h"
#include "game/scenery/CloudManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Clouds : ::testing::Test {
  engine::Runtime r;
  engine::render::Renderer* renderer = nullptr;
  CloudManager* layer = nullptr;
  engine::render::MeshRenderer* cloud = nullptr;

  void SetUp() override {
    renderer = &r.addSystem<engine::render::Renderer>();  // no GPU: cameras and passes still run
    auto& o = r.createObject("CloudLayer");
    auto& child = r.createObject("Cloud", &o);
    child.transform().setLocalPosition({0.0f, 0.0f, 5000.0f});
    cloud = &child.addComponent<engine::render::MeshRenderer>(
        std::make_shared<engine::render::Mesh>(), std::make_shared<engine::render::Material>("Lit"));
    layer = &o.addComponent<CloudManager>();
    layer->material = std::make_shared<engine::render::Material>("Lit");
  }
  engine::Camera& camera(const char* name, glm::vec3 at, int depth) {
    auto& c = r.createObject(name).addComponent<engine::Camera>();
    c.transform().setPosition(at);
    c.depth = depth;
    return c;
  }
};

TEST_F(Clouds, TheLayerSitsAtTheCameraTimesOneMinusScaleAndDrawsEachCloudThere) {
  EXPECT_EQ(layer->transform().localScale(), glm::vec3(0.1f));
  EXPECT_FALSE(cloud->enabled()) << "the engine never draws a cloud by itself";
  engine::Camera& c = camera("Main", {100.0f, 20.0f, 0.0f}, 0);
  layer->CloudAlign(c);
  const glm::vec3 at = layer->transform().position();
  EXPECT_NEAR(at.x, 90.0f, 1e-4f);
  EXPECT_NEAR(at.y, 18.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  ASSERT_EQ(layer->queuedDraws().size(), 1u);
  EXPECT_EQ(layer->queuedFor(), &c);
  const glm::vec3 drawn(layer->queuedDraws()[0].matrix[3]);
  EXPECT_NEAR(drawn.x, 90.0f, 1e-3f);
  EXPECT_NEAR(drawn.y, 18.0f, 1e-3f);
  EXPECT_NEAR(drawn.z, 500.0f, 1e-3f);
  // In the same direction from the camera as a full-size cloud at (0, 0, 5000), a tenth as far.
  const glm::vec3 full = glm::vec3(0.0f, 0.0f, 5000.0f) - c.transform().position();
  const glm::vec3 seen = drawn - c.transform().position();
  EXPECT_NEAR(glm::length(seen) / glm::length(full), 0.1f, 1e-5f);
  EXPECT_NEAR(glm::dot(glm::normalize(seen), glm::normalize(full)), 1.0f, 1e-6f);
}

// A listener after the layer's sees what each camera is given, in the renderer's own loop.
TEST_F(Clouds, EveryRenderingCameraGetsTheLayerPlacedForItselfAndPreviewCamerasNone) {
  engine::Camera& first = camera("First", {100.0f, 20.0f, 0.0f}, 0);
  engine::Camera& main = camera("Main", {-40.0f, 10.0f, 30.0f}, 1);
  engine::Camera& preview = camera("Preview", {500.0f, 0.0f, 0.0f}, 2);
  preview.isPreview = true;
  struct Seen {
    const engine::Camera* camera;
    const engine::Camera* queuedFor;
    glm::vec3 layer;
  };
  std::vector<Seen> seen;
  renderer->addBeforeCameraListener([&](engine::Camera& c) {
    seen.push_back({&c, layer->queuedFor(), layer->transform().position()});
  });
  r.runFrame(kDt);
  // Preview last: the highest depth is the main camera unless it is a preview; this run just
  // needs all three to render.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].queuedFor, &first);
  EXPECT_NEAR(glm::distance(seen[0].layer, glm::vec3(90.0f, 18.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_EQ(seen[1].queuedFor, &main);
  EXPECT_NEAR(glm::distance(seen[1].layer, glm::vec3(-36.0f, 9.0f, 27.0f)), 0.0f, 1e-4f);
  EXPECT_EQ(seen[2].camera, &preview);
  EXPECT_EQ(seen[2].queuedFor, &main) << "a preview camera neither moves nor queues the layer";
  EXPECT_NEAR(glm::distance(seen[2].layer, glm::vec3(-36.0f, 9.0f, 27.0f)), 0.0f, 1e-4f);

  // Disabled, it leaves the cameras alone.
  layer->setEnabled(false);
  seen.clear();
  r.runFrame(kDt);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].queuedFor, nullptr);
  EXPECT_EQ(seen[1].layer, seen[0].layer);
}

// The sea's mirror is drawn like any camera: the layer is placed for the mirrored eye (under
// the sea) and its pass runs in the mirrored view, so the clouds show in the reflection.
TEST_F(Clouds, TheMirroredViewGetsTheLayerPlacedForTheMirroredEye) {
  camera("Main", {100.0f, 20.0f, 0.0f}, 0);
  r.createObject("Mirror").addComponent<engine::render::PlanarReflection>();
  std::vector<glm::vec3> layerFor;
  renderer->addBeforeCameraListener([&](engine::Camera& c) {
    if (layer->queuedFor() == &c) layerFor.push_back(layer->transform().position());
  });
  r.runFrame(kDt);
  ASSERT_EQ(layerFor.size(), 2u) << "the mirrored view, then the main camera";
  EXPECT_NEAR(glm::distance(layerFor[0], glm::vec3(90.0f, -18.0f, 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(layerFor[1], glm::vec3(90.0f, 18.0f, 0.0f)), 0.0f, 1e-3f);
  const auto& steps = renderer->lastMirrorSteps();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "CloudLayer"), steps.end());
}

}  // namespace
