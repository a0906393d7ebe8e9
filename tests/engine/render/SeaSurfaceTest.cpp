// The sea grid's budget and density, following the camera, and the CPU wave height.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SeaSurface.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(SeaSurface, GridStaysInTheSoftwareBudgetFineNearAndCoarseFar) {
  Runtime r;
  auto& sea = r.createObject("sea").addComponent<SeaSurface>();
  ASSERT_TRUE(sea.mesh());
  const size_t triangles = sea.mesh()->triangleCount();
  EXPECT_GE(triangles, 30000u);
  EXPECT_LE(triangles, 50000u);
  const Bounds b = sea.mesh()->bounds();
  EXPECT_NEAR(b.max.x, sea.grid.extent, 1e-2f);
  EXPECT_NEAR(b.min.z, -sea.grid.extent, 1e-2f);
  const std::vector<float> offsets = SeaSurface::gridOffsets(sea.grid);
  EXPECT_NEAR(offsets[1] - offsets[0], sea.grid.nearSpacing, 1e-3f);
  EXPECT_GT(offsets.back() - offsets[offsets.size() - 2], 40.0f * sea.grid.nearSpacing);
  for (size_t i = 2; i < offsets.size(); ++i)
    EXPECT_GT(offsets[i] - offsets[i - 1], offsets[i - 1] - offsets[i - 2]) << "cell " << i;
}

TEST(SeaSurface, FollowsTheMainCameraInSnapSteps) {
  Runtime r;
  auto& sea = r.createObject("sea").addComponent<SeaSurface>();
  sea.grid.snapStep = 4.0f;
  auto& cam = r.createObject("cam").addComponent<Camera>();
  cam.transform().setPosition({101.0f, 5.0f, -7.0f});
  r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(sea.transform().position(), glm::vec3(100.0f, 0.0f, -8.0f));
}

TEST(SeaSurface, HeightAtMatchesTheDisplacedSurfaceAndScalesWithTheWaves) {
  Runtime r;
  auto& sea = r.createObject("sea").addComponent<SeaSurface>();
  for (float t : {0.0f, 1.3f, 7.0f}) {
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(12.5f, -3.0f), glm::vec2(-40, 71)}) {
      // A water point moved by the waves lands at (x', z') with height y': heightAt there is y'.
      const glm::vec3 d = sea.displacement(p.x, p.y, t);
      EXPECT_NEAR(sea.heightAt(p.x + d.x, p.y + d.z, t), d.y, 0.02f);
    }
  }
  float highest = 0.0f;
  for (int i = 0; i < 200; ++i)
    highest = std::max(highest, std::abs(sea.heightAt(float(i) * 0.7f, 3.0f, 2.0f)));
  EXPECT_GT(highest, 0.2f);
  EXPECT_LT(highest, 1.5f) << "craft-scale waves";
  sea.waveScale = 0.0f;
  EXPECT_FLOAT_EQ(sea.heightAt(3.0f, 4.0f, 2.0f), 0.0f);
}

}  // namespace
