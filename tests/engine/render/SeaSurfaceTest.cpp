// The sea grid's budget and density, following the camera, and the CPU wave height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  EXPECT_GE(triangles, 15000u);
  EXPECT_LE(triangles, 30000u);
  const Bounds b = sea.mesh()->bounds();
  EXPECT_NEAR(b.max.x, sea.grid.extent, 1e-2f);
  EXPECT_NEAR(b.min.z, -sea.grid.extent, 1e-2f);
  const std::vector<float> offsets = SeaSurface::gridOffsets(sea.grid);
  EXPECT_NEAR(offsets[1] - offsets[0], sea.grid.nearSpacing, 1e-3f);
  EXPECT_GT(offsets.back() - offsets[offsets.size() - 2], 40.0f * sea.grid.nearSpacing);
  for (size_t i = 2; i < offsets.size(); ++i)
    EXPECT_GT(offsets[i] - offsets[i - 1], offsets[i - 1] - offsets[i - 2]) << "cell " << i;
}

// Where the waves move the water the grid keeps its fine cells; past the fade, where the
// water is a plane, the cells double up to the edge and the mesh is that grid.
TEST(SeaSurface, GridThinsOutOnlyWhereTheWavesHaveFaded) {
  Runtime r;
  auto& sea = r.createObject("sea").addComponent<SeaSurface>();
  const std::vector<float> fine = SeaSurface::gridOffsets(sea.grid);
  const std::vector<float> thin = SeaSurface::thinFlatWater(fine, sea.waveFadeEnd);
  ASSERT_LT(thin.size(), fine.size());
  EXPECT_EQ(thin.back(), sea.grid.extent);
  size_t i = 0;
  for (; thin[i] < sea.waveFadeEnd; ++i) EXPECT_EQ(thin[i], fine[i]) << "edge " << i;
  EXPECT_EQ(thin[i], fine[i]) << "the first edge past the fade";
  for (size_t j = i + 1; j + 1 < thin.size(); ++j)
    EXPECT_FLOAT_EQ(thin[j] - thin[j - 1], 2.0f * (thin[j - 1] - thin[j - 2])) << "edge " << j;
  EXPECT_GE(thin.back() - thin[thin.size() - 2], thin[thin.size() - 2] - thin[thin.size() - 3]);
  const size_t n = 2 * thin.size() - 1;
  EXPECT_EQ(sea.mesh()->triangleCount(), 2 * (n - 1) * (n - 1));
  // Nothing to thin when the fade lies beyond the edge.
  EXPECT_EQ(SeaSurface::thinFlatWater(fine, 2.0f * sea.grid.extent), fine);
}

// Near water first: the cells come in rings around the centre, each ring no nearer than
// the one before, and every cell of the grid is there once with the winding it always had.
TEST(SeaSurface, CellsRunFromTheCentreOutward) {
  Runtime r;
  auto& sea = r.createObject("sea").addComponent<SeaSurface>();
  const std::vector<glm::vec3>& p = sea.mesh()->positions();
  const std::vector<uint32_t>& idx = sea.mesh()->indices();
  ASSERT_EQ(idx.size() % 6, 0u);
  const uint32_t n = uint32_t(std::lround(std::sqrt(double(p.size()))));
  ASSERT_EQ(size_t(n) * n, p.size());
  float lastRing = 0.0f;
  std::vector<int> seen(size_t(n - 1) * (n - 1), 0);
  for (size_t i = 0; i < idx.size(); i += 6) {
    const uint32_t a = idx[i];
    const uint32_t x = a % n, z = a / n;
    ASSERT_LT(x + 1, n);
    ASSERT_LT(z + 1, n);
    const std::vector<uint32_t> cell(idx.begin() + long(i), idx.begin() + long(i) + 6);
    EXPECT_EQ(cell, (std::vector<uint32_t>{a, a + n, a + 1, a + 1, a + n, a + n + 1}));
    ++seen[z * (n - 1) + x];
    // The cell's nearest point to the centre, along either axis.
    const float ring = std::max(std::min(std::abs(p[a].x), std::abs(p[a + 1].x)),
                                std::min(std::abs(p[a].z), std::abs(p[a + n].z)));
    EXPECT_GE(ring, lastRing) << "cell " << i / 6;
    lastRing = ring;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), long(seen.size()));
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
