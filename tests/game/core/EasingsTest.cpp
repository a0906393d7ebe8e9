/*
 * Checks the easing curves at hand-computed points, and the ramp that plays one of them out frame
 * by frame. The curves take elapsed time, start value, total change and duration, in that order,
 * so a finished curve gives start plus change. The ramp samples its fraction before it moves its
 * clock on, so the value used in a frame belongs to the clock before that step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Easings.h"

TEST(Easings, CurveValuesAtStartMiddleAndEnd) {
  const float b = 2.0f, c = 10.0f, d = 4.0f;
  struct Case {
    const char* name;
    float (*f)(float, float, float, float);
    float t, expected;
  } cases[] = {
      {"QuadEaseOut start", Easings::QuadEaseOut, 0.0f, b},
      {"QuadEaseOut mid", Easings::QuadEaseOut, d / 2, b + 0.75f * c},
      {"QuadEaseOut end", Easings::QuadEaseOut, d, b + c},
      {"QuadEaseIn mid", Easings::QuadEaseIn, d / 2, b + 0.25f * c},
      {"QuadEaseIn end", Easings::QuadEaseIn, d, b + c},
      {"QuadEaseInOut mid", Easings::QuadEaseInOut, d / 2, b + c / 2},
      {"QuadEaseInOut quarter", Easings::QuadEaseInOut, d / 4, b + c / 8},
      {"QuadEaseInOut end", Easings::QuadEaseInOut, d, b + c},
      {"ExpoEaseOut start", Easings::ExpoEaseOut, 0.0f, b},
      {"QuadEaseOut beyond d extrapolates", Easings::QuadEaseOut, 2 * d, b},
  };
  for (const Case& k : cases) EXPECT_NEAR(k.f(k.t, b, c, d), k.expected, 1e-4f) << k.name;

  EXPECT_EQ(Easings::ExpoEaseOut(d, b, c, d), b + c) << "exactly the end value at t == d";
  const float justBefore = std::nextafter(d, 0.0f);
  // One float step before d the curve still lacks 1/1024 of the change, 10 / 1024 or about 0.0098,
  // so it jumps that last bit at t == d.
  EXPECT_NEAR(b + c - Easings::ExpoEaseOut(justBefore, b, c, d), c / 1024.0f, 1e-3f);

  // The two halves of the in-out curve meet without a jump.
  const float eps = 1e-3f;
  // The slope at the middle is 2c / d = 5, so two points 0.002 apart differ by about 0.01, inside
  // the tolerance.
  EXPECT_NEAR(Easings::QuadEaseInOut(d / 2 - eps, b, c, d),
              Easings::QuadEaseInOut(d / 2 + eps, b, c, d), 0.02f);
}

TEST(EasedRamp, AppliesFromTheStartValueAndStopsShortOfTheEnd) {
  const float dt = 1.0f / 60.0f;
  EasedRamp ramp(1.5f);
  int frames = 0;
  float first = -1.0f, last = -1.0f, lastClock = 0.0f;
  while (ramp.step(dt)) {
    if (frames == 0) first = ramp.fraction();
    last = ramp.fraction();
    lastClock = ramp.clock() - dt;  // the clock at which `last` was taken
    ++frames;
  }
  EXPECT_EQ(first, 0.0f) << "the first frame shows the start value";
  EXPECT_NEAR(frames, 90, 1);
  // With 90 steps the last sample is taken at t = 89/60, where 1 - (1/90)^2 is about 0.99988.
  EXPECT_GT(last, 0.9998f);
  EXPECT_LE(last, 1.0f);
  EXPECT_LT(1.5f - lastClock, dt + 1e-5f);
}

TEST(EasedRamp, ZeroOrNegativeDurationAppliesNothing) {
  for (float d : {0.0f, -1.0f}) {
    EasedRamp ramp(d);
    EXPECT_FALSE(ramp.step(1.0f / 60.0f)) << d;
  }
}

TEST(EasedRamp, InterpolatesValuesAndRotations) {
  EasedRamp ramp(1.0f);
  // This call samples t = 0 and then advances the clock, so it takes a second step to read the
  // half-way point.
  ramp.step(0.5f);
  ramp.step(0.5f);  // fraction taken at t = 0.5
  EXPECT_NEAR(ramp.fraction(), 0.75f, 1e-6f);
  EXPECT_NEAR(ramp.lerp(10.0f, 20.0f), 17.5f, 1e-5f);
  const glm::quat a(1, 0, 0, 0);
  const glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat q = ramp.lerp(a, b);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  EXPECT_GT(glm::degrees(glm::angle(q)), 45.0f);
}
