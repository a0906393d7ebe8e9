#include "content/course/CentreLine.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace content {
namespace {

// Point 0 lies at (-radius, 0) in both directions; the flag flips only the sign of z. With 12
// points, point 3 is a quarter turn on, at z = +radius clockwise and -radius otherwise.
std::vector<CoursePoint> ring(float radius, int count, bool clockwise) {
  std::vector<CoursePoint> points;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(count);
    const float s = clockwise ? 1.0f : -1.0f;
    points.push_back({{-radius * std::cos(a), s * radius * std::sin(a)}, 30.0f});
  }
  return points;
}

struct RingCase {
  const char* name;
  bool clockwise;
  float curvatureSign;  // right-hand bends are positive in a left-handed world
};

class RingLine : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingLine, LengthCurvatureAndNormalsFollowTheWorldConventions) {
  const RingCase c = GetParam();
  const CentreLine line = CentreLine::fromPoints(ring(100.0f, 12, c.clockwise));
  ASSERT_FALSE(line.empty());
  EXPECT_NEAR(line.lapLength(), 2.0f * engine::math::kPi * 100.0f, 3.0f);
  EXPECT_LE(line.step(), 1.6f);
  // Starts below zero so that a first station at distance 0 passes the strict increase.
  float previous = -1.0f;
  for (const CourseStation& s : line.stations()) {
    EXPECT_GT(s.distance, previous);
    previous = s.distance;
    // Twelve points on a circle: the spline bulges a little between them.
    EXPECT_NEAR(s.curvature, c.curvatureSign / 100.0f, 0.25f / 100.0f) << "at " << s.distance;
    // The left normal is the tangent turned 90 degrees the negative (counter-clockwise) way.
    const glm::vec3 expectedLeft =
        engine::math::yawDirection(engine::math::yawOf(s.tangent) - 90.0f);
    EXPECT_NEAR(glm::dot(s.left, expectedLeft), 1.0f, 1e-4f);
    // On a ring the inside is toward the centre: left for a counter-clockwise lap.
    const float towardCentre = glm::dot(s.left, -glm::normalize(s.position));
    // On a clockwise lap the centre lies to the right, so the left normal points away from it and
    // the product is -1.
    EXPECT_NEAR(towardCentre, -c.curvatureSign, 0.05f);
  }
  // The first control point is where the lap starts; it heads +z on the clockwise ring.
  EXPECT_NEAR(line.pointAt(0.0f).x, -100.0f, 0.01f);
  EXPECT_NEAR(line.headingAt(0.0f), c.clockwise ? 0.0f : 180.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, RingLine,
                         ::testing::Values(RingCase{"clockwise", true, 1.0f},
                                           RingCase{"counterClockwise", false, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentreLine, ProjectionInvertsPointAtAcrossTheLap) {
  const CentreLine line = CentreLine::fromPoints(ring(80.0f, 9, true));
  const float length = line.lapLength();
  struct Case {
    float distance, lateral;
  } cases[] = {{0.0f, 0.0f},
               {10.0f, 6.0f},
               {length * 0.5f, -9.0f},
               {length - 0.4f, 3.0f},
               {length * 0.75f, 14.0f}};
  for (const Case& c : cases) {
    const glm::vec3 p = line.pointAt(c.distance, c.lateral);
    const CourseProjection got = line.project(p);
    // The gap is measured both ways round and the shorter one taken: a point at 0 may project just
    // short of the lap's end, which plain subtraction would read as a whole lap off.
    const float along =
        std::min(line.aheadOf(c.distance, got.distance), line.aheadOf(got.distance, c.distance));
    EXPECT_LT(along, 0.3f) << c.distance;
    EXPECT_NEAR(got.lateral, c.lateral, 0.1f) << c.distance;
    EXPECT_NEAR(got.gap, std::abs(c.lateral), 0.1f);
    // A search near the right distance finds the same; the window may straddle the lap line.
    const CourseProjection near = line.project(p, c.distance + 5.0f, 20.0f);
    EXPECT_NEAR(near.lateral, got.lateral, 1e-3f);
    EXPECT_NEAR(near.distance, got.distance, 1e-3f);
  }
}

// A point projected again and again from its segment distances, worked out once, lands where
// the search that works them out each time lands, to the bit: windows straddling the lap line,
// narrow and whole-lap ones, points near the line, far off it and where the lap folds back close
// to itself (a window must not reach across the fold).
TEST(CentreLine, ProjectionFromKeptSegmentDistancesIsTheSameToTheBit) {
  std::vector<CoursePoint> hairpin = {{{0, 0}, 20}, {{200, 0}, 20}, {{210, 20}, 20},
                                      {{200, 40}, 20}, {{0, 40}, 20}, {{-10, 20}, 20}};
  for (const CentreLine& line :
       {CentreLine::fromPoints(ring(80.0f, 9, true)), CentreLine::fromPoints(hairpin)}) {
    const float length = line.lapLength();
    std::vector<float> kept;
    for (float d = 0.0f; d < length; d += length / 37.0f) {
      for (float lateral : {0.0f, 4.5f, -19.0f, 60.0f}) {
        const glm::vec3 p = line.pointAt(d, lateral);
        line.segmentDistances(p, kept);
        for (float window : {0.0f, 7.0f, 80.0f, 10.0f * length}) {
          for (float near : {d, d + 30.0f, d - length * 0.5f, length - 1.0f}) {
            const CourseProjection a = line.project(p, near, window);
            const CourseProjection b = line.project(p, near, window, kept);
            ASSERT_EQ(a.distance, b.distance) << d << " " << lateral << " " << window << " " << near;
            ASSERT_EQ(a.lateral, b.lateral);
            ASSERT_EQ(a.gap, b.gap);
            // Searched in the window named first, as a still point's kept projection is.
            const CourseProjection c = line.project(p, line.searchWindow(near, window), kept);
            ASSERT_EQ(a.distance, c.distance);
            ASSERT_EQ(a.lateral, c.lateral);
            ASSERT_EQ(a.gap, c.gap);
          }
        }
      }
    }
    // Distances of another line's length are not this line's: worked out afresh.
    kept.assign(3, 0.0f);
    const glm::vec3 p = line.pointAt(length * 0.3f, 2.0f);
    EXPECT_EQ(line.project(p, 0.0f, 40.0f, kept).distance, line.project(p, 0.0f, 40.0f).distance);
    EXPECT_EQ(line.project(p, line.searchWindow(0.0f, 40.0f), kept).distance,
              line.project(p, 0.0f, 40.0f).distance);
  }
}

TEST(CentreLine, DistancesWrapAroundTheLap) {
  const CentreLine line = CentreLine::fromPoints(ring(50.0f, 8, true));
  const float length = line.lapLength();
  EXPECT_NEAR(line.wrap(length + 12.0f), 12.0f, 1e-3f);
  EXPECT_NEAR(line.wrap(-2.0f), length - 2.0f, 1e-3f);
  EXPECT_NEAR(line.aheadOf(length - 5.0f, 5.0f), 10.0f, 1e-3f);
  // pointAt is given a distance past the lap's end and has to wrap it itself.
  const glm::vec3 a = line.pointAt(length + 30.0f, 4.0f), b = line.pointAt(30.0f, 4.0f);
  EXPECT_LT(glm::length(a - b), 1e-3f);
}

TEST(CentreLine, WidthsEaseBetweenPointsWithoutOvershoot) {
  std::vector<CoursePoint> points = ring(100.0f, 8, true);
  // Widths alternate, 20 m at even indices and 40 m at odd ones, so each control point is an
  // extreme and the stations between must stay within 20..40.
  for (size_t i = 0; i < points.size(); ++i) points[i].width = i % 2 ? 40.0f : 20.0f;
  const CentreLine line = CentreLine::fromPoints(points);
  for (const CourseStation& s : line.stations()) {
    EXPECT_GE(s.width, 20.0f - 1e-3f);
    EXPECT_LE(s.width, 40.0f + 1e-3f);
  }
  EXPECT_NEAR(line.at(line.pointDistance(1)).width, 40.0f, 0.05f);
  EXPECT_NEAR(line.at(line.pointDistance(2)).width, 20.0f, 0.05f);
}

TEST(CentreLine, FewerThanThreePointsGiveNoLine) {
  EXPECT_TRUE(CentreLine::fromPoints({{{0, 0}, 30}, {{100, 0}, 30}}).empty());
  const CentreLine empty;
  // With no stations to measure against, projecting yields a gap of 0.
  EXPECT_EQ(empty.project({1, 0, 1}).gap, 0.0f);
}

}  // namespace
}  // namespace content
