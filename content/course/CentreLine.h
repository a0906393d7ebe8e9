#pragma once
// The course's closed centre line: a centripetal Catmull-Rom curve through the control points,
// resampled at an even step so that stations can be found by distance in constant time.
#include <vector>

#include <glm/vec3.hpp>

#include "content/course/LevelData.h"

namespace content {

struct CourseStation {
  glm::vec3 position{0.0f};             // [Units: m] on the sea (y = 0)
  float distance = 0.0f;                // [Units: m] along the lap from the first control point
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit, driving direction
  glm::vec3 left{-1.0f, 0.0f, 0.0f};    // unit, level, to the left of the tangent
  float width = 30.0f;                  // [Units: m] wall to wall
  float curvature = 0.0f;               // [Units: 1/m] positive where the course bends right
};

// Where a point lies relative to the course.
struct CourseProjection {
  float distance = 0.0f;  // [Units: m] along the lap, in [0, lap length)
  float lateral = 0.0f;   // [Units: m] sideways from the centre line, positive to the left
  float gap = 0.0f;       // [Units: m] level distance to the centre line
};

class CentreLine {
 public:
  // An empty line for fewer than three points. [Limit: step > 0]
  static CentreLine fromPoints(const std::vector<CoursePoint>& points, float step = 1.5f);

  bool empty() const { return stations_.empty(); }
  float lapLength() const { return lapLength_; }
  float step() const { return step_; }
  const std::vector<CourseStation>& stations() const { return stations_; }
  // Distance along the lap of control point i (the apex of a marked curve).
  float pointDistance(int i) const { return pointDistances_[static_cast<size_t>(i)]; }

  // The station at any distance, wrapped into the lap and interpolated.
  CourseStation at(float distance) const;
  // A point at `distance` along the lap, `lateral` metres to the left of the centre line.
  glm::vec3 pointAt(float distance, float lateral = 0.0f) const;
  // Heading of the course at `distance` [Units: deg], as engine::math::yawOf gives it.
  float headingAt(float distance) const;

  // Nearest centre-line point to p (its height is ignored).
  CourseProjection project(const glm::vec3& p) const;
  // The same, searching only within `window` metres of a previous distance along the lap:
  // cheap enough for every racer every frame, and never jumps across a close pass.
  CourseProjection project(const glm::vec3& p, float nearDistance, float window) const;
  // For a point that stays put while it is projected frame after frame (a canister): its
  // squared distance to every segment, worked out once, after which the windowed projection
  // is a scan of these and gives exactly what the one above gives.
  void segmentDistances(const glm::vec3& p, std::vector<float>& squared) const;
  CourseProjection project(const glm::vec3& p, float nearDistance, float window,
                           const std::vector<float>& squared) const;
  // The segments a windowed projection searches: `count` of them from `first` (either end may
  // lie past the lap's: it wraps). A still point whose window is the same as last time has
  // the same projection.
  struct Window {
    long first = 0;
    long count = 0;
    bool operator==(const Window&) const = default;
  };
  Window searchWindow(float nearDistance, float window) const;
  CourseProjection project(const glm::vec3& p, Window window,
                           const std::vector<float>& squared) const;
  // How far a projected point lies past the nearer wall [Units: m]; negative inside.
  float pastWalls(const CourseProjection& at) const;

  // How far ahead `to` lies from `from` along the lap, in [0, lap length).
  float aheadOf(float from, float to) const;
  float wrap(float distance) const;

 private:
  CourseProjection project(const glm::vec3& p, float nearDistance, float window,
                           const std::vector<float>* squared) const;
  // `squared` (if given) holds segmentDistances(p).
  CourseProjection projectRange(const glm::vec3& p, long first, long count,
                                const std::vector<float>* squared = nullptr) const;

  std::vector<CourseStation> stations_;
  std::vector<float> pointDistances_;
  float lapLength_ = 0.0f;
  float step_ = 1.0f;
};

}  // namespace content
