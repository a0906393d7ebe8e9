/*
 * Works out a bend's direction, entry and fast-line offset from curvature averaged over
 * neighbouring samples, so that no single station decides the result.
 */
#include "content/course/CourseCurves.h"

#include <algorithm>
#include <cmath>

namespace content {

float CourseCurves::meanCurvature(float distance, float halfWindow) const {
  const float step = line_.step();
  // Rounded up to whole steps: 5 m at a 1.5 m step gives n = 4, so nine samples.
  const int n = std::max(1, static_cast<int>(std::ceil(halfWindow / step)));
  float sum = 0.0f;
  for (int i = -n; i <= n; ++i) sum += line_.at(distance + static_cast<float>(i) * step).curvature;
  return sum / static_cast<float>(2 * n + 1);
}

CurveExtent CourseCurves::curveAt(float apexDistance) const {
  CurveExtent c;
  c.apex = line_.wrap(apexDistance);
  const float bend = meanCurvature(c.apex, 15.0f);
  c.direction = bend > 0.0f ? TurnDirection::Right : TurnDirection::Left;
  const float sign = bend > 0.0f ? 1.0f : -1.0f;
  const float step = line_.step();
  float back = 0.0f;
  // The sign makes bends in the apex's direction positive, so an opposite bend ends the walk as a
  // straight does.
  while (back < 200.0f && sign * meanCurvature(c.apex - back - step, 5.0f) > kStraight)
    back += step;
  c.entry = line_.wrap(c.apex - back);
  return c;
}

float CourseCurves::fastLineOffset(float distance, float pull, float keepOff) const {
  const float bend = meanCurvature(distance, 20.0f);
  // A mean radius of 90 m gives a share of 0.5; 45 m or tighter gives 1.
  const float share = std::clamp(bend * kFullPullRadius, -1.0f, 1.0f);
  const float room = std::max(0.0f, 0.5f * line_.at(distance).width - keepOff);
  // A right bend (positive) has its inside on the right, at negative offsets.
  return -share * std::clamp(pull, 0.0f, 1.0f) * room;
}

}  // namespace content
