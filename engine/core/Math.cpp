#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

namespace {

constexpr float kEpsilon = 1e-6f;
constexpr double kDegPerRad = 180.0 / kPiD;

// Wraps into [0, 360); tiny negatives must not round up to 360 itself.
float wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  auto f = static_cast<float>(r);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
  return f;
}

}  // namespace

// --- Scalars -------------------------------------------------------------------------------

float clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
  float diff = target - current;
  if (std::abs(diff) <= maxDelta) return target;
  return current + std::copysign(maxDelta, diff);
}

float repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r;
  if (t >= 0.0f && t < length * 16777216.0f) {
    // fmod's exact remainder without its long division (clip and angle clocks run through
    // here many times a frame). Below 2^24 lengths, n * length and t - n * length are exact
    // in double; a quotient that rounds up to the next whole number leaves a small negative
    // rest, taken back by one length, exactly.
    const double n = std::trunc(static_cast<double>(t) / static_cast<double>(length));
    double d = static_cast<double>(t) - n * static_cast<double>(length);
    if (d < 0.0) d += static_cast<double>(length);
    r = static_cast<float>(d);
  } else {
    r = std::fmod(t, length);
  }
  if (r < 0.0f) r += length;
  // r + length can round up to length for tiny negative r.
  if (r >= length) r = 0.0f;
  return r;
}

float pingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = repeat(t, length * 2.0f);
  return length - std::abs(r - length);
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  if (std::abs(d) <= maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;  // a paused frame must not divide by zero
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;

  // Cheap approximation of exp(-omega * dt), accurate enough for a spring step.
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  float change = current - target;
  float originalTarget = target;

  // Limiting the distance limits the speed the spring can reach.
  float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;

  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // The approximation can step past the target on large frames; land on it instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // Chase the equivalent of target nearest to current so the spring takes the short way.
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// --- Vectors -------------------------------------------------------------------------------

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  glm::vec3 diff = target - current;
  float dist = glm::length(diff);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff * (maxDelta / dist);
}

float angleBetween(const glm::vec3& from, const glm::vec3& to) {
  // atan2 stays accurate near 0 and 180 where acos of the dot product does not.
  float cross = glm::length(glm::cross(from, to));
  float dot = glm::dot(from, to);
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return std::atan2(cross, dot) * kRad2Deg;
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  float unsignedAngle = angleBetween(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
  float sqrLength = glm::dot(normal, normal);
  if (sqrLength < kEpsilon * kEpsilon) return v;
  return v - normal * (glm::dot(v, normal) / sqrLength);
}

glm::vec3 yawDirection(float degrees) {
  float r = degrees * kDeg2Rad;
  return {std::sin(r), 0.0f, std::cos(r)};
}

float yawOf(const glm::vec3& dir) {
  if (dir.x == 0.0f && dir.z == 0.0f) return 0.0f;
  return std::atan2(dir.x, dir.z) * kRad2Deg;
}

// --- Rotations -----------------------------------------------------------------------------

glm::quat fromEuler(const glm::vec3& degrees) {
  glm::quat qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
  glm::quat qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
  glm::quat qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
  return qy * qx * qz;
}

glm::vec3 toEuler(const glm::quat& q) {
  // Work in double: near the poles the terms below are small differences.
  glm::dquat d(glm::normalize(glm::dquat(q)));
  glm::dvec3 right = d * glm::dvec3(1, 0, 0);
  glm::dvec3 up = d * glm::dvec3(0, 1, 0);
  glm::dvec3 forward = d * glm::dvec3(0, 0, 1);

  // With q = qy * qx * qz: forward = (cos x sin y, -sin x, cos x cos y),
  // right.y = sin z cos x, up.y = cos z cos x.
  double level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  double pitch = std::atan2(-forward.y, level);
  double yaw = 0.0;
  double roll = 0.0;
  if (level > 1e-6) {
    yaw = std::atan2(forward.x, forward.z);
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis: report it all as
    // yaw so the editor shows a heading. Then right = (cos yaw, 0, -sin yaw).
    pitch = forward.y < 0.0 ? kPiD / 2.0 : -kPiD / 2.0;
    yaw = std::atan2(-right.z, right.x);
  }
  return {wrap360(pitch * kDegPerRad), wrap360(yaw * kDegPerRad), wrap360(roll * kDegPerRad)};
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  float length = glm::length(axis);
  if (length < kEpsilon) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float forwardLength = glm::length(forward);
  if (forwardLength < kEpsilon) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 f = forward / forwardLength;

  glm::vec3 right = glm::cross(up, f);
  float rightLength = glm::length(right);
  if (rightLength < kEpsilon * std::max(1.0f, glm::length(up))) {
    // No usable up: the smallest turn from +z keeps the result close to an unrotated one.
    return glm::normalize(glm::rotation(kForward, f));
  }
  right /= rightLength;
  glm::vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat end = b;
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation; pick the one on a's side for the short path.
  if (cosTheta < 0.0f) {
    end = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - 1e-6f) {
    // Nearly equal: sin(theta) -> 0, a normalised lerp is exact enough.
    return glm::normalize(a * (1.0f - t) + end * t);
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return glm::normalize(a * wa + end * wb);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  return slerpUnclamped(a, b, clamp01(t));
}

glm::quat lerpNormalized(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + end * t);
}

float angle(const glm::quat& a, const glm::quat& b) {
  glm::quat delta = glm::inverse(a) * b;
  float s = glm::length(glm::vec3(delta.x, delta.y, delta.z));
  // atan2 on (|sin|, |cos|) of the half angle: exact 0 for equal inputs, no acos clamping.
  return 2.0f * std::atan2(s, std::abs(delta.w)) * kRad2Deg;
}

glm::vec3 rotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadiansDelta,
                        float maxMagnitudeDelta) {
  const float lc = glm::length(current), lt = glm::length(target);
  if (lc < 1e-6f || lt < 1e-6f) return moveTowards(current, target, maxMagnitudeDelta);
  const glm::vec3 from = current / lc, to = target / lt;
  const float total = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
  const float length = moveTowards(lc, lt, maxMagnitudeDelta);
  if (total <= maxRadiansDelta || total < 1e-6f) return to * length;
  glm::vec3 axis = glm::cross(from, to);
  if (glm::dot(axis, axis) < 1e-12f) {  // opposite: turn about any perpendicular
    axis = glm::cross(from, std::abs(from.y) < 0.99f ? kUp : kRight);
  }
  const glm::quat q = glm::angleAxis(maxRadiansDelta, glm::normalize(axis));
  return glm::normalize(q * from) * length;
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
  float total = angle(from, to);
  if (total == 0.0f || maxDegreesDelta >= total) return to;
  return slerpUnclamped(from, to, maxDegreesDelta / total);
}

glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

}  // namespace engine::math
