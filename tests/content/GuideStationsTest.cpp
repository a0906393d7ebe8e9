#include "content/autopilot/GuideStations.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathConstants.h"

using content::CentreLine;
using content::CourseProjection;
using content::GuideStations;

namespace {

CentreLine ringCourse(float radius) {
  std::vector<content::CoursePoint> points;
  for (int i = 0; i < 10; ++i) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / 10.0f;
    points.push_back({{radius * std::sin(a), radius * std::cos(a)}, 20.0f});
  }
  return CentreLine::fromPoints(points);
}

// What the pilot asked before: every station in the line's order, the first within reach.
const CourseProjection* scan(const CentreLine& course, const std::vector<CourseProjection>& all,
                             float distance) {
  for (const CourseProjection& at : all)
    if (std::abs(course.aheadOf(distance, at.distance)) < GuideStations::kReach) return &at;
  return nullptr;
}

}  // namespace

// A guide line that starts late in the lap and runs over the lap line, with stretches where
// its points lie closer together than the reach and a second pass over the same stretch
// further down the line: the station found is the scan's, lateral offset and all.
TEST(GuideStations, FindsTheFirstStationWithinReachAsAScanInOrderDoes) {
  const CentreLine course = ringCourse(120.0f);
  const float lap = course.lapLength();
  std::vector<glm::vec3> line;
  for (float d = 0.7f * lap; d < 1.25f * lap; d += 1.3f) line.push_back(course.pointAt(d, 3.0f));
  for (float d = 0.1f * lap; d < 0.15f * lap; d += 0.7f) line.push_back(course.pointAt(d, -6.0f));
  GuideStations stations;
  stations.build(course, line);
  std::vector<CourseProjection> all;
  for (const glm::vec3& p : line) all.push_back(course.project(p));

  int found = 0;
  for (float d = 0.0f; d <= lap; d += 0.173f) {
    for (const float distance : {d, std::nextafter(lap, 0.0f), lap, 0.0f}) {
      const CourseProjection* want = scan(course, all, distance);
      const CourseProjection* got = stations.ahead(course, distance);
      ASSERT_EQ(got == nullptr, want == nullptr) << distance;
      if (!want) continue;
      ++found;
      ASSERT_EQ(got->distance, want->distance) << distance;
      ASSERT_EQ(got->lateral, want->lateral) << distance;
    }
  }
  EXPECT_GT(found, 0);
}

TEST(GuideStations, NoLineOrNoCourseFindsNothing) {
  const CentreLine course = ringCourse(80.0f);
  GuideStations none;
  none.build(course, {});
  EXPECT_EQ(none.ahead(course, 10.0f), nullptr);
  GuideStations offCourse;
  offCourse.build(CentreLine{}, {course.pointAt(10.0f)});
  EXPECT_EQ(offCourse.ahead(CentreLine{}, 10.0f), nullptr);
}
