#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, SameSeedReplaysTheSameSequence) {
  Random a(1234), b(1234), c(4321);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float fa = a.range(-5.0f, 5.0f);
    ASSERT_EQ(fa, b.range(-5.0f, 5.0f));
    ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    differs = differs || fa != c.range(-5.0f, 5.0f);
    c.range(0, 1000);
  }
  EXPECT_TRUE(differs);

  // Reseeding restarts the sequence, for the instance and for the global generator.
  a.seed(77);
  float first = a.value();
  a.seed(77);
  EXPECT_EQ(first, a.value());
  seedGlobalRandom(77);
  EXPECT_EQ(first, globalRandom().value());
}

TEST(Random, SequenceIsTheStandardEngineOutput) {
  // mt19937's output is fixed by the standard; pinning it guards against a swapped engine or
  // a changed seeding, either of which would silently change every seeded race.
  Random r(5489);
  for (int i = 1; i < 10000; ++i) r.nextUInt();
  EXPECT_EQ(4123659995u, r.nextUInt());
}

TEST(RandomFloatRange, BothEndsAreReachedExactly) {
  struct Case {
    float a, b;
  };
  // Pairs like (-0.3, 0.9) are where a + (b - a) * 1 rounds to a float next to b.
  const std::vector<Case> cases = {{0.0f, 1.0f},   {0.1f, 0.7f},  {-0.3f, 0.9f}, {-1.1f, -3.3f},
                                   {-3.3f, 17.9f}, {1e-7f, 1e7f}, {5.0f, -2.5f}, {2.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    EXPECT_EQ(c.a, Random::mapToRange(0, c.a, c.b));
    EXPECT_EQ(c.b, Random::mapToRange(Random::kMax24, c.a, c.b));
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (uint32_t k : {1u, Random::kMax24 / 2, Random::kMax24 - 1}) {
      float v = Random::mapToRange(k, c.a, c.b);
      EXPECT_GE(v, lo);
      EXPECT_LE(v, hi);
    }
  }
  // Steps are even: the midpoint draw lands in the middle.
  EXPECT_NEAR(0.5f, Random::mapToRange(Random::kMax24 / 2, 0.0f, 1.0f), 1e-6f);
}

TEST(RandomFloatRange, DrawsCoverTheRangeEvenly) {
  Random r(7);
  float lo = 1.0f, hi = 0.0f;
  int buckets[10] = {};
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
  for (int count : buckets) EXPECT_NEAR(draws / 10, count, draws / 100);

  for (int i = 0; i < 1000; ++i) {
    float v = r.range(3.0f, -1.0f);  // reversed bounds
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 3.0f);
  }
  EXPECT_EQ(2.0f, r.range(2.0f, 2.0f));
}

TEST(RandomIntRange, IsHalfOpenAndUniform) {
  Random r(99);
  int counts[6] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    int v = r.range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);  // never the upper bound
    ++counts[v];
  }
  for (int count : counts) EXPECT_NEAR(draws / 6, count, draws / 60);

  bool sawSecond = false;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(1, r.range(1, 2));  // a one-wide range has a single value
    int v = r.range(-3, -1);
    ASSERT_TRUE(v == -3 || v == -2);
    sawSecond = sawSecond || v == -2;
  }
  EXPECT_TRUE(sawSecond);
  EXPECT_EQ(4, r.range(4, 4));
}

TEST(RandomIntRange, ReversedBoundsMirrorAndExtremesDoNotOverflow) {
  Random r(3);
  bool sawTop = false;
  for (int i = 0; i < 500; ++i) {
    int v = r.range(5, 2);  // (2, 5]
    ASSERT_GT(v, 2);
    ASSERT_LE(v, 5);
    sawTop = sawTop || v == 5;
  }
  EXPECT_TRUE(sawTop);

  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    int v = r.range(lo, hi);
    ASSERT_LT(v, hi);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomIntRange, LargeSpansAreNotBiasedByModulo) {
  // 2^32 holds this span 2.67 times, so plain modulo of a 32-bit draw would hit the lowest
  // 2^30 values three times for every two elsewhere: 3/8 of draws in the bottom third.
  Random r(11);
  const int span = 3 << 29;
  int bottomThird = 0;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    if (r.range(0, span) < span / 3) ++bottomThird;
  }
  EXPECT_NEAR(1.0 / 3.0, static_cast<double>(bottomThird) / draws, 0.01);
}

TEST(RandomSphere, InsideIsUniformByVolume) {
  Random r(2024);
  const int draws = 100000;
  int innerHalf = 0;
  glm::vec3 mean(0.0f);
  for (int i = 0; i < draws; ++i) {
    glm::vec3 p = r.insideUnitSphere();
    float len = glm::length(p);
    ASSERT_LE(len, 1.0f + 1e-6f);
    if (len < 0.5f) ++innerHalf;
    mean += p;
  }
  // The ball of radius 1/2 holds 1/8 of the volume; a uniform radius would put 1/2 there.
  EXPECT_NEAR(0.125, static_cast<double>(innerHalf) / draws, 0.01);
  mean /= static_cast<float>(draws);
  EXPECT_LT(glm::length(mean), 0.01f);
}

TEST(RandomSphere, OnSphereIsUnitAndCircleIsUniformByArea) {
  Random r(5);
  const int draws = 50000;
  int upperHalf = 0, innerCircle = 0;
  for (int i = 0; i < draws; ++i) {
    glm::vec3 s = r.onUnitSphere();
    ASSERT_NEAR(1.0f, glm::length(s), 1e-5f);
    if (s.y > 0.5f) ++upperHalf;  // the cap above y = 0.5 is a quarter of the surface
    glm::vec2 c = r.insideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    if (glm::length(c) < 0.5f) ++innerCircle;  // a quarter of the area
  }
  EXPECT_NEAR(0.25, static_cast<double>(upperHalf) / draws, 0.01);
  EXPECT_NEAR(0.25, static_cast<double>(innerCircle) / draws, 0.01);
}

// A run taken up from a kept state draws what the first run drew from there on; text that is
// not a state (cut, or with more after it) changes nothing.
TEST(RandomState, AKeptStateDrawsTheSameAndBadTextIsRefused) {
  Random first(77);
  for (int i = 0; i < 1000; ++i) first.nextUInt();
  const std::string kept = first.state();
  Random second(1);
  ASSERT_TRUE(second.setState(kept));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(first.nextUInt(), second.nextUInt());
  const std::string before = second.state();
  for (const std::string& bad : {std::string(), kept.substr(0, kept.size() / 2), kept + " 5",
                                 std::string("not a state")})
    EXPECT_FALSE(second.setState(bad));
  EXPECT_EQ(second.state(), before);
}

}  // namespace
}  // namespace engine
