/*
 * Turns a closed loop of control points into evenly spaced stations, then answers questions about
 * places along the lap from those stations. The build samples the spline densely, measures its
 * length, resamples it, and derives tangents and curvature last because they need the neighbouring
 * positions. Lookups by distance go through the wrap into one lap and blend two adjacent stations.
 * Projections go the other way, from a point to a distance, and all end in one scan over a run of
 * segments, which may use squared distances the caller worked out earlier. Segment i runs from
 * station i to the next, the last one closing the lap.
 */
#include "content/course/CentreLine.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace content {
namespace {

// Only the build pays for these: the dense samples are dropped once the stations are made.
constexpr int kSamplesPerSegment = 256;

glm::vec2 lerp2(glm::vec2 a, glm::vec2 b, float t) {
  return a + (b - a) * t;
}

// Centripetal parametrisation (alpha 0.5): no cusps or loops between control points.
float knotStep(glm::vec2 a, glm::vec2 b) {
  // The square root of the distance is the alpha of 0.5: points 16 m apart give a step of 4. The
  // floor keeps the divisions in catmullRom away from zero when two control points coincide.
  return std::max(std::sqrt(glm::length(b - a)), 1e-3f);
}

// Barry-Goldman evaluation of the segment p1 -> p2 at u in [0, 1].
glm::vec2 catmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float u) {
  const float t0 = 0.0f;
  const float t1 = t0 + knotStep(p0, p1);
  const float t2 = t1 + knotStep(p1, p2);
  const float t3 = t2 + knotStep(p2, p3);
  // u = 0 lands on t1, where the blends reduce to p1, and u = 1 on t2, where they reduce to p2, so
  // the curve passes through the control points.
  const float t = t1 + (t2 - t1) * u;
  const glm::vec2 a1 = lerp2(p0, p1, (t - t0) / (t1 - t0));
  const glm::vec2 a2 = lerp2(p1, p2, (t - t1) / (t2 - t1));
  const glm::vec2 a3 = lerp2(p2, p3, (t - t2) / (t3 - t2));
  const glm::vec2 b1 = lerp2(a1, a2, (t - t0) / (t2 - t0));
  const glm::vec2 b2 = lerp2(a2, a3, (t - t1) / (t3 - t1));
  return lerp2(b1, b2, (t - t1) / (t2 - t1));
}

// Widths ease between points so they never overshoot the values the file gives.
float easeWidth(float a, float b, float u) {
  // The slope is zero at both ends. From 20 to 40 at u = 0.25, s is 0.15625 and the width 23.125.
  const float s = u * u * (3.0f - 2.0f * u);
  return a + (b - a) * s;
}

// Zero along +z and growing toward +x, which is the right-hand side; the sign of the curvature
// rests on this.
float yawRadians(glm::vec3 d) {
  return std::atan2(d.x, d.z);
}

// Brings an angle into (-pi, pi], so a turn across the seam stays small: from 170 to -170 degrees
// the difference of -340 becomes 20.
float wrapPi(float a) {
  while (a > engine::math::kPi) a -= 2.0f * engine::math::kPi;
  while (a <= -engine::math::kPi) a += 2.0f * engine::math::kPi;
  return a;
}

glm::vec3 leftOf(glm::vec3 tangent) {
  return {-tangent.z, 0.0f, tangent.x};
}

}  // namespace

CentreLine CentreLine::fromPoints(const std::vector<CoursePoint>& points, float step) {
  CentreLine line;
  const size_t n = points.size();
  // Written as a negation so that a NaN step is refused too.
  if (n < 3 || !(step > 0.0f)) return line;

  // A dense polyline first, then an even resampling by arc length.
  std::vector<glm::vec2> dense;
  std::vector<float> denseWidth;
  std::vector<float> denseLength;
  dense.reserve(n * kSamplesPerSegment + 1);
  std::vector<size_t> pointSample(n);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting keeps the unsigned index from going below zero at i = 0.
    const CoursePoint& p0 = points[(i + n - 1) % n];
    const CoursePoint& p1 = points[i];
    const CoursePoint& p2 = points[(i + 1) % n];
    const CoursePoint& p3 = points[(i + 2) % n];
    pointSample[i] = dense.size();
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      // u stops short of 1, since the next segment's first sample is that same point.
      const float u = static_cast<float>(k) / kSamplesPerSegment;
      dense.push_back(catmullRom(p0.position, p1.position, p2.position, p3.position, u));
      denseWidth.push_back(easeWidth(p1.width, p2.width, u));
    }
  }
  // Repeating the first sample closes the loop, so the last length is the whole lap.
  dense.push_back(dense.front());
  denseWidth.push_back(denseWidth.front());
  denseLength.resize(dense.size());
  denseLength[0] = 0.0f;
  for (size_t i = 1; i < dense.size(); ++i)
    denseLength[i] = denseLength[i - 1] + glm::length(dense[i] - dense[i - 1]);

  const float length = denseLength.back();
  // The step is adjusted to fit a whole number of stations: 100 m at 1.5 gives 67 stations about
  // 1.493 m apart. At least eight keeps the neighbours two steps either side distinct.
  const long count = std::max(8L, std::lround(length / step));
  line.lapLength_ = length;
  line.step_ = length / static_cast<float>(count);
  line.stations_.resize(static_cast<size_t>(count));
  // Carried from station to station: d only grows, so the search never has to start again.
  size_t seg = 0;
  for (long k = 0; k < count; ++k) {
    const float d = line.step_ * static_cast<float>(k);
    while (seg + 2 < dense.size() && denseLength[seg + 1] < d) ++seg;
    const float span = denseLength[seg + 1] - denseLength[seg];
    // Coincident samples have no span; u = 0 then takes the first of them.
    const float u = span > 0.0f ? (d - denseLength[seg]) / span : 0.0f;
    CourseStation& s = line.stations_[static_cast<size_t>(k)];
    const glm::vec2 xz = lerp2(dense[seg], dense[seg + 1], u);
    s.position = {xz.x, 0.0f, xz.y};
    s.distance = d;
    s.width = denseWidth[seg] + (denseWidth[seg + 1] - denseWidth[seg]) * u;
  }
  for (size_t i = 0; i < n; ++i) line.pointDistances_.push_back(denseLength[pointSample[i]]);

  auto& st = line.stations_;
  const size_t m = st.size();
  for (size_t k = 0; k < m; ++k) {
    const glm::vec3& prev = st[(k + m - 1) % m].position;
    const glm::vec3& next = st[(k + 1) % m].position;
    st[k].tangent = glm::normalize(next - prev);
    st[k].left = leftOf(st[k].tangent);
    // Over two steps each side: the resampled chords carry rounding noise at one step.
    const glm::vec3& back = st[(k + m - 2) % m].position;
    const glm::vec3& ahead = st[(k + 2) % m].position;
    const float turn =
        wrapPi(yawRadians(ahead - st[k].position) - yawRadians(st[k].position - back));
    // The two chords' midpoints lie about two steps apart. On a right-hand circle of radius 50
    // with a step of 1.5, the turn is 0.06 rad, and 0.06 / 3 gives 0.02, or 1/50.
    st[k].curvature = turn / (2.0f * line.step_);
  }
  return line;
}

float CentreLine::wrap(float distance) const {
  return engine::math::repeat(distance, lapLength_);
}

float CentreLine::aheadOf(float from, float to) const {
  // With a lap of 100, from 95 to 5 is 10 ahead, while from 5 to 3 is 98: a point just behind
  // counts as nearly a lap ahead.
  return wrap(to - from);
}

CourseStation CentreLine::at(float distance) const {
  if (stations_.empty()) return {};
  const float d = wrap(distance);
  const size_t m = stations_.size();
  // Rounding can bring d / step_ up to m; the last segment with u = 1 then gives station 0, as it
  // should.
  const size_t i = std::min(static_cast<size_t>(d / step_), m - 1);
  const float u = std::clamp(d / step_ - static_cast<float>(i), 0.0f, 1.0f);
  const CourseStation& a = stations_[i];
  const CourseStation& b = stations_[(i + 1) % m];
  CourseStation s;
  s.position = a.position + (b.position - a.position) * u;
  s.distance = d;
  const glm::vec3 t = a.tangent + (b.tangent - a.tangent) * u;
  // Opposed tangents can cancel out when blended, and normalizing a zero vector would give NaN.
  s.tangent = glm::length(t) > 1e-6f ? glm::normalize(t) : a.tangent;
  s.left = leftOf(s.tangent);
  s.width = a.width + (b.width - a.width) * u;
  s.curvature = a.curvature + (b.curvature - a.curvature) * u;
  return s;
}

glm::vec3 CentreLine::pointAt(float distance, float lateral) const {
  const CourseStation s = at(distance);
  return s.position + s.left * lateral;
}

float CentreLine::headingAt(float distance) const {
  return engine::math::yawOf(at(distance).tangent);
}

namespace {

// The point of segment a-b nearest to q, on the water's plane.
struct SegmentPoint {
  float u;      // along the segment, 0 at a
  glm::vec2 c;  // the point
  float sq;     // its squared distance from q
};

SegmentPoint nearestOn(const CourseStation& a, const CourseStation& b, glm::vec2 q) {
  const glm::vec2 pa{a.position.x, a.position.z};
  const glm::vec2 ab = glm::vec2{b.position.x, b.position.z} - pa;
  const float len2 = glm::dot(ab, ab);
  // Clamping keeps the point on the segment, and a segment of no length gives its start. For a =
  // (0, 0), b = (1.5, 0) and q = (0.6, 2), u is 0.9 / 2.25 = 0.4 and the squared distance 4.
  const float u = len2 > 0.0f ? std::clamp(glm::dot(q - pa, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const glm::vec2 c = pa + ab * u;
  return {u, c, glm::dot(q - c, q - c)};
}

}  // namespace

void CentreLine::segmentDistances(const glm::vec3& p, std::vector<float>& squared) const {
  const size_t m = stations_.size();
  squared.resize(m);
  for (size_t i = 0; i < m; ++i)
    squared[i] = nearestOn(stations_[i], stations_[(i + 1) % m], {p.x, p.z}).sq;
}

CourseProjection CentreLine::projectRange(const glm::vec3& p, long first, long count,
                                          const std::vector<float>* squared) const {
  const long m = static_cast<long>(stations_.size());
  const glm::vec2 q{p.x, p.z};
  // The nearest segment first, its projection's details once: a search that closes in on the
  // craft improves on most segments, and each detail costs a square root and a wrap.
  float bestSq = INFINITY;
  long bestI = -1;
  // The window may start before the lap line, and % keeps the sign: with m = 100, -3 becomes 97.
  long i = ((first % m) + m) % m;
  for (long j = 0; j < count; ++j) {
    const long next = i + 1 == m ? 0 : i + 1;
    const float sq = squared ? (*squared)[static_cast<size_t>(i)]
                             : nearestOn(stations_[static_cast<size_t>(i)],
                                         stations_[static_cast<size_t>(next)], q)
                                   .sq;
    // Strictly less, so of equally near segments the first one scanned wins.
    if (sq < bestSq) {
      bestSq = sq;
      bestI = i;
    }
    i = next;
  }
  CourseProjection best;
  if (bestI < 0) return best;
  const CourseStation& a = stations_[static_cast<size_t>(bestI)];
  const CourseStation& b = stations_[static_cast<size_t>((bestI + 1) % m)];
  const SegmentPoint at = nearestOn(a, b, q);
  // The end of the last segment comes out as the full lap length, which the wrap turns into 0.
  best.distance = wrap(static_cast<float>(bestI) * step_ + at.u * step_);
  best.gap = std::sqrt(at.sq);
  const glm::vec3 l = a.left + (b.left - a.left) * at.u;
  // The size is the full distance to the nearest point; the blended left vector only decides the
  // sign.
  best.lateral = glm::dot(glm::vec2{l.x, l.z}, q - at.c) >= 0.0f ? best.gap : -best.gap;
  return best;
}

float CentreLine::pastWalls(const CourseProjection& at) const {
  // With a width of 30, a lateral of -17 gives 2 and one of 10 gives -5. The parameter hides the
  // method at(), hence this->.
  return std::abs(at.lateral) - 0.5f * this->at(at.distance).width;
}

CourseProjection CentreLine::project(const glm::vec3& p) const {
  if (stations_.empty()) return {};
  return projectRange(p, 0, static_cast<long>(stations_.size()));
}

CourseProjection CentreLine::project(const glm::vec3& p, float nearDistance, float window) const {
  return project(p, nearDistance, window, static_cast<const std::vector<float>*>(nullptr));
}

CourseProjection CentreLine::project(const glm::vec3& p, float nearDistance, float window,
                                     const std::vector<float>& squared) const {
  // Distances of another length cannot belong to this line, so they are worked out afresh. The
  // size is all that is checked: the caller must pass those of this same p.
  return squared.size() == stations_.size() ? project(p, nearDistance, window, &squared)
                                             : project(p, nearDistance, window);
}

CentreLine::Window CentreLine::searchWindow(float nearDistance, float window) const {
  const long m = static_cast<long>(stations_.size());
  // A window of 40 at a step of 1.5 reaches 27 segments each way, 55 in all. Near distance 3 the
  // centre is segment 2, so first is -25, left for projectRange to wrap. The caps keep a wide
  // window from scanning a segment twice.
  const long half = std::min(m / 2, static_cast<long>(std::ceil(std::max(window, 0.0f) / step_)));
  const long centre = static_cast<long>(wrap(nearDistance) / step_);
  return {centre - half, std::min(m, 2 * half + 1)};
}

CourseProjection CentreLine::project(const glm::vec3& p, Window window,
                                     const std::vector<float>& squared) const {
  if (stations_.empty()) return {};
  return projectRange(p, window.first, window.count,
                      squared.size() == stations_.size() ? &squared : nullptr);
}

CourseProjection CentreLine::project(const glm::vec3& p, float nearDistance, float window,
                                     const std::vector<float>* squared) const {
  if (stations_.empty()) return {};
  const Window w = searchWindow(nearDistance, window);
  return projectRange(p, w.first, w.count, squared);
}

}  // namespace content
