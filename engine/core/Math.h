#pragma once

// Vector and rotation helpers over GLM, in the world conventions every system shares:
// y up, x right, z forward. Seen from above, a positive yaw turns +z toward +x (clockwise),
// and a positive rotation about +x pitches +z down. Angles in this API are in degrees;
// rotations are unit quaternions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathConstants.h"

namespace engine::math {

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// --- Scalars -------------------------------------------------------------------------------

float clamp01(float t);
// t is clamped to [0, 1]; lerpUnclamped extrapolates.
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
// Where v sits between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);

// Steps current toward target by at most maxDelta, landing exactly on target.
float moveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length); 0 for a non-positive length.
float repeat(float t, float length);
// t bounced back and forth between 0 and length.
float pingPong(float t, float length);

// Shortest signed difference target - current, in (-180, 180].
float deltaAngle(float current, float target);
// Like lerp/moveTowards, but the short way around the circle.
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);

// One step of a critically damped spring that reaches target in roughly smoothTime seconds
// (clamped to >= 0.0001) without overshooting it, moving no faster than maxSpeed (pass
// infinity for no cap). currentVelocity carries the spring state between calls; a
// non-positive deltaTime changes nothing.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// The same spring on angles: it heads for the nearest equivalent of target.
float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// --- Vectors -------------------------------------------------------------------------------

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

// Unsigned angle between two directions in [0, 180]; 0 when either is zero.
float angleBetween(const glm::vec3& from, const glm::vec3& to);
// Angle from `from` to `to` about `axis`, in [-180, 180]: positive when it turns the same way
// as a positive rotation about that axis (about +y, +z toward +x is positive).
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// v with its component along normal removed; v unchanged for a zero normal.
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal);

// Level direction for a heading: 0 -> +z, 90 -> +x, 180 -> -z, -90 -> -x.
glm::vec3 yawDirection(float degrees);
// Heading of dir's level part, in (-180, 180]; 0 for a vertical or zero dir.
float yawOf(const glm::vec3& dir);

// --- Rotations -----------------------------------------------------------------------------

// Euler angles in degrees, applied z (roll) first, then x (pitch), then y (yaw).
glm::quat fromEuler(const glm::vec3& degrees);
inline glm::quat fromEuler(float x, float y, float z) {
  return fromEuler(glm::vec3(x, y, z));
}
// Inverse of fromEuler, each angle in [0, 360). At pitch +-90 roll is folded into yaw.
glm::vec3 toEuler(const glm::quat& q);

// Rotation of `degrees` about axis (normalised here); identity for a zero axis.
glm::quat angleAxis(float degrees, const glm::vec3& axis);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// Zero forward gives identity; forward parallel to up falls back to the shortest arc from +z.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

// Shortest-path spherical interpolation; slerp clamps t to [0, 1].
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Cheaper than slerp: component-wise lerp on the short path, then normalise. t is clamped.
glm::quat lerpNormalized(const glm::quat& a, const glm::quat& b, float t);

// Angle in degrees, [0, 180], of the rotation taking a to b.
float angle(const glm::quat& a, const glm::quat& b);
// Turns from toward to by at most maxDegreesDelta, landing exactly on to; a negative delta
// turns away.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
// Turns `current` toward `target` by at most maxRadiansDelta and changes its length by at most
// maxMagnitudeDelta (0 keeps the length).
glm::vec3 rotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadiansDelta,
                        float maxMagnitudeDelta);

inline glm::vec3 rightOf(const glm::quat& q) {
  return q * kRight;
}
inline glm::vec3 upOf(const glm::quat& q) {
  return q * kUp;
}
inline glm::vec3 forwardOf(const glm::quat& q) {
  return q * kForward;
}

// Local-to-world matrix: scale, then rotate, then translate.
glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace engine::math
