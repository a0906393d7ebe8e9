// The sea's object keeps ahead of each rendering camera on a coarse grid that truncates toward
// zero, also in a run with no GPU, and ignores preview cameras and cameras once disabled.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/water/MainCameraAlign.h"

namespace WaterSystem {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Aligning : ::testing::Test {
  engine::Runtime r;
  engine::Camera* camera = nullptr;
  MainCameraAlign* align = nullptr;

  void SetUp() override {
    r.addSystem<engine::render::Renderer>();  // never given a GPU: the cameras still run
    camera = &r.createObject("Camera").addComponent<engine::Camera>();
    align = &r.createObject("Sea").addComponent<MainCameraAlign>();
  }
  glm::vec3 sea() const { return align->transform().position(); }
};

TEST_F(Aligning, GoesToTheGridPointUnderTheSpotAheadOfTheCamera) {
  struct Case {
    glm::vec3 camera;
    glm::vec3 aligned;
  } cases[] = {
      {{0, 0, 0}, {0, -0.25f, 6.25f}},          // p = (0, 0, 10)
      {{-20, 5, 0}, {-18.75f, -0.25f, 6.25f}},  // p = (-20, 5, 10): toward zero, not down
      {{3, 1, -16}, {0, -0.25f, 0}},            // p = (3, 1, -6): the double-width cell at 0
      {{-7, 2, -27}, {-6.25f, -0.25f, -12.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera.x << ", " << c.camera.y << ", " << c.camera.z);
    camera->transform().setPosition(c.camera);
    r.runFrame(kDt);
    EXPECT_EQ(sea(), c.aligned);
  }
}

TEST_F(Aligning, QuantizeTruncatesTowardZero) {
  struct Case {
    float value, quantized;
  } cases[] = {{7, 6.25f}, {-7, -6.25f}, {6.2f, 0}, {-6.2f, 0}, {12.5f, 12.5f}, {-13, -12.5f}};
  for (const Case& c : cases) EXPECT_EQ(align->QuantizeValue(c.value), c.quantized) << c.value;
}

TEST_F(Aligning, TurnsWithTheCameraIgnoresPreviewCamerasAndStopsWhenDisabled) {
  camera->transform().setEulerAngles({0, 90, 0});  // looking along +x
  r.runFrame(kDt);
  EXPECT_EQ(sea(), glm::vec3(6.25f, -0.25f, 0));

  // A preview camera rendering after the main one leaves the sea where the main one put it.
  engine::Camera& preview = r.createObject("Preview").addComponent<engine::Camera>();
  preview.isPreview = true;
  preview.depth = 5;
  preview.transform().setPosition({100, 0, 100});
  r.runFrame(kDt);
  EXPECT_EQ(sea(), glm::vec3(6.25f, -0.25f, 0));

  align->setEnabled(false);
  camera->transform().setPosition({50, 0, 50});
  r.runFrame(kDt);
  EXPECT_EQ(sea(), glm::vec3(6.25f, -0.25f, 0)) << "disabled, it no longer listens";
  align->setEnabled(true);
  r.runFrame(kDt);
  EXPECT_EQ(sea(), glm::vec3(56.25f, -0.25f, 50));
}

TEST(AligningLate, FollowsARendererThatCameAfterIt) {
  engine::Runtime r;
  auto& camera = r.createObject("Camera").addComponent<engine::Camera>();
  auto& align = r.createObject("Sea").addComponent<MainCameraAlign>();
  camera.transform().setPosition({-20, 5, 0});
  r.runFrame(kDt);
  EXPECT_EQ(align.transform().position(), glm::vec3(0)) << "nothing renders yet";
  r.addSystem<engine::render::Renderer>();  // as a window opened after the first load
  r.runFrame(kDt);
  EXPECT_EQ(align.transform().position(), glm::vec3(-18.75f, -0.25f, 6.25f));
}

}  // namespace
}  // namespace WaterSystem
