#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine::math {
namespace {

constexpr float kTol = 1e-5f;

void expectVec(const glm::vec3& expected, const glm::vec3& actual, float tol = kTol) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// q and -q are the same rotation.
void expectSameRotation(const glm::quat& expected, const glm::quat& actual, float tolDeg = 1e-3f) {
  EXPECT_LT(angle(expected, actual), tolDeg);
}

bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(MathYaw, DirectionTableAndInverse) {
  struct Case {
    float degrees;
    glm::vec3 dir;
  };
  const std::vector<Case> cases = {
      {0.0f, {0, 0, 1}}, {90.0f, {1, 0, 0}}, {180.0f, {0, 0, -1}}, {-90.0f, {-1, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    expectVec(c.dir, yawDirection(c.degrees));
    // The yaw quaternion, the yaw direction and yawOf must agree on the sense of turning.
    expectVec(c.dir, angleAxis(c.degrees, kUp) * kForward);
    EXPECT_NEAR(0.0f, deltaAngle(c.degrees, yawOf(c.dir)), 1e-4f);
  }
  EXPECT_FLOAT_EQ(0.0f, yawOf(glm::vec3(0, 5, 0)));
  // The vertical part of a direction does not change its heading.
  EXPECT_NEAR(45.0f, yawOf(glm::vec3(1, 3, 1)), 1e-4f);
}

TEST(MathEuler, AppliesRollThenPitchThenYaw) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 local;
    glm::vec3 world;
  };
  const std::vector<Case> cases = {
      {{0, 90, 0}, kForward, {1, 0, 0}},   // yaw turns forward toward +x
      {{90, 0, 0}, kForward, {0, -1, 0}},  // positive pitch noses down
      {{0, 0, 90}, kRight, {0, 1, 0}},     // roll lifts right to up
      // Roll first leaves forward alone; pitch then yaw move it: down, unaffected by yaw.
      {{90, 90, 90}, kForward, {0, -1, 0}},
      // Roll 90 takes right to up, pitch 90 takes up to forward, yaw 90 takes forward to +x.
      {{90, 90, 90}, kRight, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectVec(c.world, fromEuler(c.euler) * c.local);
  }
}

TEST(MathEuler, CombinedMatchesProductAndRoundTrips) {
  glm::quat qx = angleAxis(30.0f, kRight);
  glm::quat qy = angleAxis(45.0f, kUp);
  glm::quat qz = angleAxis(60.0f, kForward);
  glm::quat q = fromEuler(30.0f, 45.0f, 60.0f);
  expectSameRotation(qy * qx * qz, q);
  // A different order is a different rotation, so the test above does pin the order.
  EXPECT_GT(angle(qz * qx * qy, q), 1.0f);

  expectVec({30.0f, 45.0f, 60.0f}, toEuler(q), 1e-3f);
}

TEST(MathEuler, ToEulerWrapsIntoEditorRangeAndInvertsFromEuler) {
  struct Case {
    glm::vec3 in;
    glm::vec3 expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 200, -20}, {10, 200, 340}},
      {{-89, 359.5f, 1}, {271, 359.5f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    glm::vec3 e = toEuler(fromEuler(c.in));
    expectVec(c.expected, e, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(MathEuler, GimbalLockKeepsTheRotation) {
  for (float pitch : {90.0f, -90.0f}) {
    SCOPED_TRACE(pitch);
    glm::quat q = fromEuler(pitch, 30.0f, 20.0f);
    glm::vec3 e = toEuler(q);
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
    // Yaw and roll share an axis here; the angles need not match, the rotation must.
    expectSameRotation(q, fromEuler(e), 0.05f);
    EXPECT_FLOAT_EQ(0.0f, e.z);
  }
}

TEST(MathLookRotation, PointsForwardAndKeepsUpForLevelDirections) {
  const std::vector<glm::vec3> levels = {
      {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {0.2f, 0, -7}};
  for (const auto& f : levels) {
    SCOPED_TRACE(testing::Message() << f.x << "," << f.y << "," << f.z);
    glm::quat q = lookRotation(f);
    expectVec(glm::normalize(f), forwardOf(q));
    expectVec(kUp, upOf(q));
    EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
  }
}

TEST(MathLookRotation, TiltedForwardKeepsUpAsCloseAsPossible) {
  glm::vec3 f = glm::normalize(glm::vec3(1, 1, 1));
  glm::quat q = lookRotation(f);
  expectVec(f, forwardOf(q));
  // Up stays in the plane of forward and world up, on world up's side, and right stays level.
  EXPECT_NEAR(0.0f, rightOf(q).y, kTol);
  EXPECT_GT(upOf(q).y, 0.0f);
  EXPECT_NEAR(0.0f, glm::dot(upOf(q), f), kTol);

  // A custom up is honoured too: rolled onto its side.
  glm::quat side = lookRotation(kForward, kRight);
  expectVec(kRight, upOf(side));
}

TEST(MathLookRotation, DegenerateInputsStayFinite) {
  glm::quat zero = lookRotation(glm::vec3(0));
  expectSameRotation(glm::quat(1, 0, 0, 0), zero);

  struct Case {
    glm::vec3 forward;
    glm::vec3 up;
  };
  const std::vector<Case> cases = {
      {{0, 1, 0}, kUp}, {{0, -1, 0}, kUp}, {{0, 5, 0}, {0, -2, 0}}, {{1, 0, 0}, glm::vec3(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    glm::quat q = lookRotation(c.forward, c.up);
    ASSERT_TRUE(finite(q));
    expectVec(glm::normalize(c.forward), forwardOf(q));
  }
}

TEST(MathRotateTowards, CapsEachStepAndLandsOnTarget) {
  glm::quat from = angleAxis(10.0f, kUp);
  glm::quat to = fromEuler(20.0f, 100.0f, 0.0f);
  float total = angle(from, to);
  ASSERT_GT(total, 30.0f);

  glm::quat step = rotateTowards(from, to, 10.0f);
  EXPECT_NEAR(10.0f, angle(from, step), 1e-3f);
  EXPECT_NEAR(total - 10.0f, angle(step, to), 1e-3f);  // on the arc, not off to the side

  glm::quat q = from;
  int steps = 0;
  while (angle(q, to) > 0.0f && steps < 100) {
    q = rotateTowards(q, to, 7.0f);
    ++steps;
  }
  EXPECT_EQ(static_cast<int>(std::ceil(total / 7.0f)), steps);
  EXPECT_EQ(to, q);  // exactly, so callers can compare for arrival
}

TEST(MathRotateTowards, TakesTheShortPathForNegatedQuaternions) {
  glm::quat from(1, 0, 0, 0);
  glm::quat to = -angleAxis(40.0f, kUp);  // same rotation as +40, opposite hemisphere
  EXPECT_NEAR(40.0f, angle(from, to), 1e-3f);
  glm::quat step = rotateTowards(from, to, 10.0f);
  expectVec(yawDirection(10.0f), forwardOf(step));
  expectVec(yawDirection(20.0f), forwardOf(slerp(from, to, 0.5f)));
  expectVec(yawDirection(20.0f), forwardOf(lerpNormalized(from, to, 0.5f)));
}

TEST(MathSlerp, ClampsTButUnclampedExtrapolates) {
  glm::quat a(1, 0, 0, 0);
  glm::quat b = angleAxis(60.0f, kUp);
  expectSameRotation(b, slerp(a, b, 2.0f));
  expectSameRotation(a, slerp(a, b, -1.0f));
  expectSameRotation(angleAxis(90.0f, kUp), slerpUnclamped(a, b, 1.5f));
  expectSameRotation(angleAxis(15.0f, kUp), slerp(a, b, 0.25f));
}

TEST(MathAngles, DeltaAngleWrapsToShortestDifference) {
  struct Case {
    float current, target, expected;
  };
  const std::vector<Case> cases = {
      {0, 90, 90},   {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, -180, 180}, {180, 0, 180},
      {0, 540, 180}, {-720, 30, 30}, {90, -90, 180}, {45, 44, -1},  {0, 181, -179}, {1000, 0, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    float d = deltaAngle(c.current, c.target);
    EXPECT_NEAR(c.expected, d, 1e-3f);
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(MathAngles, LerpAndMoveTowardsGoTheShortWay) {
  EXPECT_NEAR(0.0f, deltaAngle(0.0f, lerpAngle(350.0f, 10.0f, 0.5f)), 1e-4f);
  EXPECT_NEAR(355.0f, moveTowardsAngle(350.0f, 10.0f, 5.0f), 1e-4f);
  EXPECT_FLOAT_EQ(10.0f, moveTowardsAngle(350.0f, 10.0f, 25.0f));
}

TEST(MathScalars, RepeatAndPingPong) {
  struct Case {
    float t, length, repeated, bounced;
  };
  const std::vector<Case> cases = {
      {0, 3, 0, 0}, {1, 3, 1, 1}, {3, 3, 0, 3}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(c.repeated, repeat(c.t, c.length), 1e-5f);
    EXPECT_NEAR(c.bounced, pingPong(c.t, c.length), 1e-5f);
  }
  // A tiny negative must wrap into [0, length), not round up onto length.
  float r = repeat(-1e-9f, 360.0f);
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 360.0f);
}

// Clocks wrapped by repeat feed the game's races: the remainder must be fmod's, to the bit,
// also where the quotient lies next to a whole number and for long clocks.
TEST(MathScalars, RepeatIsFmodsExactRemainder) {
  auto reference = [](float t, float length) {
    float r = std::fmod(t, length);
    if (r < 0.0f) r += length;
    if (r >= length) r = 0.0f;
    return r;
  };
  std::vector<float> lengths = {0.1f, 0.35f, 1.0f, 1.2f, 2.0f / 3.0f, 3.0f, 360.0f, 1e-3f, 7e5f};
  uint32_t state = 12345u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (float length : lengths) {
    SCOPED_TRACE(length);
    std::vector<float> times = {0.0f, length, 2.0f * length, 1e-30f, 123456.789f, 1e7f, 3e38f};
    for (int k : {1, 2, 3, 10, 77, 1000, 99999, 4000000, 16777215, 16777216, 40000000}) {
      const float multiple = static_cast<float>(k) * length;
      times.insert(times.end(), {multiple, std::nextafter(multiple, 0.0f),
                                 std::nextafter(multiple, 1e38f)});
    }
    for (int i = 0; i < 2000; ++i) times.push_back(next() * 1e4f * length);
    for (int i = 0; i < 200; ++i) times.push_back(-next() * 50.0f * length);
    int wrong = 0;
    for (float t : times)
      if (repeat(t, length) != reference(t, length) && ++wrong <= 3)
        ADD_FAILURE() << "repeat(" << t << ", " << length << ") = " << repeat(t, length)
                      << ", fmod gives " << reference(t, length);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MathScalars, LerpFamilyClampsAndMoveTowardsLandsExactly) {
  EXPECT_FLOAT_EQ(10.0f, lerp(0.0f, 10.0f, 3.0f));
  EXPECT_FLOAT_EQ(-10.0f, lerpUnclamped(0.0f, 10.0f, -1.0f));
  EXPECT_FLOAT_EQ(0.25f, inverseLerp(2.0f, 6.0f, 3.0f));
  EXPECT_FLOAT_EQ(1.0f, inverseLerp(2.0f, 6.0f, 9.0f));
  EXPECT_FLOAT_EQ(0.0f, inverseLerp(2.0f, 2.0f, 9.0f));
  EXPECT_FLOAT_EQ(0.75f, inverseLerp(6.0f, 2.0f, 3.0f));

  EXPECT_FLOAT_EQ(3.0f, moveTowards(5.0f, 0.0f, 2.0f));
  EXPECT_FLOAT_EQ(0.1f, moveTowards(5.0f, 0.1f, 100.0f));
  glm::vec3 target(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(target, moveTowards(glm::vec3(0), target, 1.0f));
  expectVec({3, 0, 0}, moveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3.0f));
}

TEST(MathSmoothDamp, ConvergesWithoutOvershoot) {
  float x = 0.0f, v = 0.0f;
  float previous = x;
  for (int i = 0; i < 600; ++i) {
    x = smoothDamp(x, 10.0f, v, 0.3f, 1e9f, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, previous);  // critically damped: never turns back
    previous = x;
  }
  EXPECT_NEAR(10.0f, x, 1e-3f);

  // A huge frame would step past the target without the landing guard.
  x = 0.0f;
  v = 50.0f;
  x = smoothDamp(x, 1.0f, v, 0.1f, 1e9f, 1.0f);
  EXPECT_FLOAT_EQ(1.0f, x);
  EXPECT_FLOAT_EQ(0.0f, v);

  // Max speed caps how far one step can go.
  x = 0.0f;
  v = 0.0f;
  for (int i = 0; i < 60; ++i) {
    float before = x;
    x = smoothDamp(x, 1000.0f, v, 0.5f, 5.0f, 1.0f / 60.0f);
    ASSERT_LE(x - before, 5.0f / 60.0f + 1e-4f);
  }
  // A paused frame changes nothing and stays finite.
  float held = smoothDamp(3.0f, 9.0f, v, 0.5f, 5.0f, 0.0f);
  EXPECT_FLOAT_EQ(3.0f, held);
  EXPECT_TRUE(std::isfinite(v));
}

TEST(MathSmoothDamp, AngleVariantTakesTheShortWayWithoutOvershoot) {
  struct Case {
    float start, target;
  };
  // Each pair is 20 degrees apart the short way and 340 the long way.
  const std::vector<Case> cases = {{350.0f, 10.0f}, {10.0f, 350.0f}, {-170.0f, 170.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
    float a = c.start, v = 0.0f;
    float travelled = 0.0f;
    float remaining = std::abs(deltaAngle(a, c.target));
    for (int i = 0; i < 600; ++i) {
      float next = smoothDampAngle(a, c.target, v, 0.25f, 1e9f, 1.0f / 60.0f);
      travelled += std::abs(deltaAngle(a, next));
      float nowRemaining = std::abs(deltaAngle(next, c.target));
      ASSERT_LE(nowRemaining, remaining + 1e-4f);  // always closing in, never past and back
      remaining = nowRemaining;
      a = next;
    }
    EXPECT_NEAR(0.0f, deltaAngle(a, c.target), 1e-3f);
    EXPECT_NEAR(20.0f, travelled, 1e-2f);
  }
}

TEST(MathVectors, SignedAngleFollowsYawSense) {
  struct Case {
    glm::vec3 from, to, axis;
    float expected;
  };
  const std::vector<Case> cases = {
      {kForward, kRight, kUp, 90.0f},
      {kForward, -kRight, kUp, -90.0f},
      {kForward, yawDirection(30.0f), kUp, 30.0f},
      {kForward, glm::vec3(0, -1, 0), kRight, 90.0f},  // positive pitch noses down
      {kForward, kForward * 3.0f, kUp, 0.0f},
      {kForward, -kForward, kUp, 180.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_NEAR(c.expected, signedAngle(c.from, c.to, c.axis), 1e-3f);
    EXPECT_NEAR(std::abs(c.expected), angleBetween(c.from, c.to), 1e-3f);
  }
  EXPECT_FLOAT_EQ(0.0f, angleBetween(glm::vec3(0), kUp));
  // Nearly parallel vectors still resolve small angles.
  EXPECT_NEAR(0.01f, angleBetween(kForward, yawDirection(0.01f)), 1e-4f);
}

TEST(MathVectors, ProjectOnPlaneRemovesNormalComponent) {
  expectVec({1, 0, 3}, projectOnPlane({1, 2, 3}, {0, 5, 0}));  // normal need not be unit
  glm::vec3 n = glm::normalize(glm::vec3(1, 1, 0));
  EXPECT_NEAR(0.0f, glm::dot(projectOnPlane({4, -1, 2}, n), n), kTol);
  expectVec({1, 2, 3}, projectOnPlane({1, 2, 3}, glm::vec3(0)));
}

TEST(MathTrs, ScalesThenRotatesThenTranslates) {
  glm::mat4 m = trs({10, 0, 0}, angleAxis(90.0f, kUp), {2, 1, 1});
  // Local +x scaled to 2, yawed 90 to -z, then moved.
  expectVec({10, 0, -2}, glm::vec3(m * glm::vec4(1, 0, 0, 1)));
  expectVec({11, 0, 0}, glm::vec3(m * glm::vec4(0, 0, 1, 1)));
  expectVec({0, 0, -2}, glm::vec3(m * glm::vec4(1, 0, 0, 0)));  // directions ignore position
}

}  // namespace
}  // namespace engine::math

TEST(MathVectorRotateTowards, TurnsByAtMostTheStepAndKeepsTheLength) {
  using engine::math::rotateTowards;
  const glm::vec3 forward(0, 0, 2);
  const glm::vec3 step = rotateTowards(forward, {5, 0, 0}, glm::radians(30.0f), 0.0f);
  EXPECT_NEAR(glm::length(step), 2.0f, 1e-5f) << "length unchanged";
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(step), glm::vec3(0, 0, 1)))), 30.0f,
              1e-3f);
  EXPECT_GT(step.x, 0.0f) << "toward the target";
  const glm::vec3 reached = rotateTowards(forward, {5, 0, 0}, glm::radians(120.0f), 0.0f);
  EXPECT_NEAR(reached.x, 2.0f, 1e-5f);
  const glm::vec3 opposite = rotateTowards(forward, {0, 0, -1}, glm::radians(10.0f), 0.0f);
  EXPECT_TRUE(std::isfinite(opposite.x) && std::isfinite(opposite.y));
  EXPECT_NEAR(glm::length(opposite), 2.0f, 1e-5f);
}
