#pragma once
// Reading the bends of a centre line: where a curve starts, which way it goes, and the fast
// line through it.
#include "content/course/CentreLine.h"
#include "content/course/LevelData.h"

namespace content {

struct CurveExtent {
  float entry = 0.0f;  // [Units: m] along the lap, where the bend begins
  float apex = 0.0f;   // [Units: m] along the lap
  TurnDirection direction = TurnDirection::Left;
};

class CourseCurves {
 public:
  // A bend gentler than this counts as straight. [Units: 1/m]
  static constexpr float kStraight = 1.0f / 400.0f;
  // Radius at which the fast line takes its whole pull. [Units: m]
  static constexpr float kFullPullRadius = 45.0f;

  explicit CourseCurves(const CentreLine& line) : line_(line) {}

  // Mean signed curvature over [distance - halfWindow, distance + halfWindow]. [Units: 1/m]
  float meanCurvature(float distance, float halfWindow) const;
  // The curve around an apex: its direction from the heading change across the apex, its
  // entry found by walking back while the course bends that way (at most 200 m).
  CurveExtent curveAt(float apexDistance) const;
  // Sideways offset (positive left) of a fast line that cuts toward the inside of bends;
  // `pull` in 0..1 of the half width left after keeping `keepOff` metres off the walls.
  float fastLineOffset(float distance, float pull, float keepOff) const;

 private:
  const CentreLine& line_;
};

}  // namespace content
