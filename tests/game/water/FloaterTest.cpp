// A floating prop rides the sea's surface while enabled, rocks with its slope as much as
// its rocking says, and stays where it was left while disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/SeaSurface.h"
#include "game/water/Floater.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Floating : ::testing::Test {
  engine::Runtime r;
  engine::render::SeaSurface* sea = nullptr;
  Skerry::Floater* floater = nullptr;

  void SetUp() override {
    sea = &r.createObject("Sea").addComponent<engine::render::SeaSurface>();
    auto& prop = r.createObject("Board");
    prop.transform().setPosition({12.0f, 5.0f, -7.0f});
    prop.transform().setRotation(engine::math::fromEuler(0.0f, 40.0f, 0.0f));
    floater = &prop.addComponent<Skerry::Floater>();
  }
  engine::Transform& board() { return floater->transform(); }
  float now() const { return float(r.time().time); }
  // The water's true normal under (x, z), from a fine difference of the height.
  glm::vec3 normalAt(float x, float z) const {
    constexpr float e = 0.02f;
    const float t = float(r.time().time);
    const float dx = (sea->heightAt(x + e, z, t) - sea->heightAt(x - e, z, t)) / (2 * e);
    const float dz = (sea->heightAt(x, z + e, t) - sea->heightAt(x, z - e, t)) / (2 * e);
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
  }
  static float degreesBetween(glm::vec3 a, glm::vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
           engine::math::kRad2Deg;
  }
};

TEST_F(Floating, SitsItsDraftBelowTheMovingSurfaceWhereverItIs) {
  floater->draft = 0.15f;
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 90) board().setPosition({-30.0f, 2.0f, 44.0f});  // carried elsewhere
    r.runFrame(kDt);
    const glm::vec3 p = board().position();
    SCOPED_TRACE(frame);
    EXPECT_NEAR(p.y, sea->heightAt(p.x, p.z, now()) - 0.15f, 1e-5f);
    EXPECT_EQ(glm::vec2(p.x, p.z), frame < 90 ? glm::vec2(12, -7) : glm::vec2(-30, 44))
        << "floating moves it up and down only";
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GT(highest - lowest, 0.05f) << "it rides the waves, not a flat line";
}

TEST_F(Floating, RocksWithTheSlopeInProportionAndKeepsItsHeading) {
  struct Case {
    float rocking;
    float share;  // of the water's tilt the board takes
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rocking);
    floater->rocking = c.rocking;
    float steepest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      r.runFrame(kDt);
      const glm::vec3 p = board().position();
      const glm::vec3 water = normalAt(p.x, p.z);
      const glm::vec3 up = board().rotation() * glm::vec3(0, 1, 0);
      const float waterTilt = degreesBetween(water, {0, 1, 0});
      steepest = std::max(steepest, waterTilt);
      // Its slope is sampled a metre either way, which softens the shortest waves a little.
      EXPECT_NEAR(degreesBetween(up, {0, 1, 0}), c.share * waterTilt, 0.25f * waterTilt + 0.2f)
          << frame;
      if (c.rocking == 1.0f) {
        EXPECT_LT(degreesBetween(up, water), 1.5f) << frame;
      }
      // The heading it was placed with survives the rocking.
      const glm::vec3 forward = board().rotation() * glm::vec3(0, 0, 1);
      EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::math::kRad2Deg, 40.0f, 2.0f);
    }
    EXPECT_GT(steepest, 2.0f) << "the sea here has some slope to follow";
  }
}

TEST_F(Floating, DisabledItStaysWhereItWasLeftAndPicksUpAgainWhenEnabled) {
  r.runFrame(kDt);
  floater->setEnabled(false);
  const glm::vec3 left = board().position();
  const glm::quat leaning = board().rotation();
  for (int frame = 0; frame < 60; ++frame) r.runFrame(kDt);
  EXPECT_EQ(board().position(), left);
  EXPECT_EQ(board().rotation(), leaning);
  floater->setEnabled(true);
  r.runFrame(kDt);
  const glm::vec3 p = board().position();
  EXPECT_NEAR(p.y, sea->heightAt(p.x, p.z, now()) - floater->draft, 1e-5f);
}

TEST(FloatingWithoutASea, StaysAtRest) {
  engine::Runtime r;
  auto& prop = r.createObject("Board");
  prop.transform().setPosition({1.0f, 2.0f, 3.0f});
  prop.addComponent<Skerry::Floater>();
  for (int frame = 0; frame < 10; ++frame) r.runFrame(kDt);
  EXPECT_EQ(prop.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(prop.transform().rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
