// Ribbon geometry of line renderers and the point bookkeeping of trails, headless.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(LineRenderer, FlatOnWaterLiesInTheXzPlaneAcrossTheDirectionOfTravel) {
  Runtime r;
  auto& line = r.createObject("guide").addComponent<LineRenderer>();
  line.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  line.style.alignment = LineAlignment::FlatOnWater;
  line.style.width = 2.0f;
  line.style.lift = 0.05f;
  std::vector<RibbonVertex> v;
  std::vector<uint32_t> idx;
  line.buildGeometry({0, 50, -30}, v, idx);  // the camera does not matter for flat lines
  ASSERT_EQ(v.size(), 6u);
  ASSERT_EQ(idx.size(), 12u);
  for (const RibbonVertex& x : v) EXPECT_FLOAT_EQ(x.position.y, 0.05f);
  // Travelling +z, the sides are 1 m to -x and +x of the first point.
  EXPECT_NEAR(v[0].position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(v[1].position.x, 1.0f, 1e-5f);
  // At the last point (travelling +x) the sides are along z.
  EXPECT_NEAR(std::abs(v[4].position.z - v[5].position.z), 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(v[5].uv.x, 1.0f);
}

TEST(LineRenderer, ViewAlignedRibbonsFaceTheCameraAndTakeWidthAndColourAlongTheLength) {
  Runtime r;
  auto& line = r.createObject("l").addComponent<LineRenderer>();
  line.points = {{0, 0, 0}, {10, 0, 0}};
  line.style.width = 1.0f;
  line.style.widthOverLength = Curve(1.0f, 3.0f);
  line.style.colorOverLength = Gradient({1, 0, 0, 1}, {0, 0, 1, 1});
  std::vector<RibbonVertex> v;
  std::vector<uint32_t> idx;
  line.buildGeometry({5, 0, -20}, v, idx);  // camera in front, looking at +z
  ASSERT_EQ(v.size(), 4u);
  // The side is perpendicular to both the line and the view: vertical here.
  EXPECT_NEAR(v[0].position.z, 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(v[2].position.y - v[3].position.y), 3.0f, 1e-5f);
  EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v[3].color, glm::vec4(0, 0, 1, 1));
}

TEST(LineRenderer, LoopClosesAndTooFewPointsDrawNothing) {
  Runtime r;
  auto& line = r.createObject("l").addComponent<LineRenderer>();
  std::vector<RibbonVertex> v;
  std::vector<uint32_t> idx;
  line.points = {{0, 0, 0}};
  line.buildGeometry({}, v, idx);
  EXPECT_TRUE(v.empty());
  line.points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  line.loop = true;
  line.buildGeometry({0, 10, 0}, v, idx);
  EXPECT_EQ(v.size(), 8u);
  EXPECT_EQ(idx.size(), 18u);
}

TEST(TrailRenderer, RecordsPointsByDistanceAndDropsThemWhenTooOld) {
  Runtime r;
  auto& trail = r.createObject("t").addComponent<TrailRenderer>();
  trail.lifetime = 1.0f;
  trail.minVertexDistance = 1.0f;
  double t = 0.0;
  for (int i = 0; i <= 40; ++i, t += 0.05) trail.record({float(i) * 0.25f, 0, 0}, t);
  // 10 m travelled over 2 s; a point per metre; only the last second's points remain.
  ASSERT_FALSE(trail.points().empty());
  for (const auto& p : trail.points()) EXPECT_GE(p.birth, t - 0.05 - 1.0 - 1e-9);
  EXPECT_NEAR(double(trail.points().size()), 5.0, 1.0);
  for (size_t i = 1; i < trail.points().size(); ++i)
    EXPECT_GE(glm::distance(trail.points()[i].position, trail.points()[i - 1].position), 0.999f);
  // The head follows the object between recorded points.
  std::vector<RibbonVertex> v;
  std::vector<uint32_t> idx;
  trail.buildGeometry({0, 10, 0}, v, idx);
  EXPECT_NEAR(v.back().position.x, 10.0f, 1e-4f);
}

TEST(TrailRenderer, NotEmittingFadesOutAndReenablingStartsAFreshTrail) {
  Runtime r;
  auto& trail = r.createObject("t").addComponent<TrailRenderer>();
  trail.lifetime = 0.5f;
  trail.minVertexDistance = 0.1f;
  trail.record({0, 0, 0}, 0.0);
  trail.record({1, 0, 0}, 0.1);
  trail.emitting = false;
  trail.record({2, 0, 0}, 0.2);
  EXPECT_EQ(trail.points().size(), 2u);
  trail.record({3, 0, 0}, 1.0);
  EXPECT_TRUE(trail.points().empty());
  trail.emitting = true;
  trail.record({4, 0, 0}, 1.1);
  trail.setEnabled(false);
  trail.setEnabled(true);
  EXPECT_TRUE(trail.points().empty()) << "no streak from where it was switched off";
}

TEST(TrailRenderer, FollowsItsObjectInLateUpdate) {
  Runtime r;
  auto& o = r.createObject("craft");
  auto& trail = o.addComponent<TrailRenderer>();
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    o.transform().setPosition({0, 0, float(i)});
    r.runFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(trail.points().size(), 10u);
  EXPECT_EQ(trail.points().back().position, glm::vec3(0, 0, 9));
}

}  // namespace
