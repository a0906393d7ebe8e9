// A runtime's quality levels: clamped levels and lookups by exact name, and particle
// systems emitting the level's share of their counts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"

using engine::render::QualitySettings;

namespace {

// Checks that a quality level stays inside its list of names and that it scales particle counts.
// The first case uses settings standing alone; the second reaches them through
// QualitySettings::of, sets the level before any system plays, and counts particles from bursts,
// direct emission and a steady rate.
TEST(Quality, LevelsStayWithinTheNamesAndAreFoundByExactName) {
  QualitySettings q;
  EXPECT_EQ(q.levelName(), "High") << "until a run chooses, everything is drawn";
  q.setLevel(-3);
  EXPECT_EQ(q.level(), 0);
  q.setLevel(9);
  EXPECT_EQ(q.level(), 2);
  EXPECT_EQ(q.levelIndex("Medium"), 1);
  // Lookup is case-sensitive, and -1 means not found.
  EXPECT_EQ(q.levelIndex("medium"), -1);

  q.setLevelNames({"Low", "Medium", "High", "Ultra"});
  q.setLevel(3);
  EXPECT_EQ(q.levelName(), "Ultra");
  q.setLevelNames({"Low"});
  EXPECT_EQ(q.level(), 0) << "a shorter list clamps the level";
  // With no names left there is no valid index, so the level rests at 0 and levelName must not
  // read the list.
  q.setLevelNames({});
  EXPECT_EQ(q.level(), 0);
  EXPECT_EQ(q.levelName(), "");

  q.setLodBias(-1.0f);
  EXPECT_EQ(q.lodBias(), 0.0f);
  q.setLodBias(2.5f);
  EXPECT_EQ(q.lodBias(), 2.5f);
}

// Each system reads the level of its own runtime, whatever another runtime runs at.
TEST(Quality, ParticleSystemsEmitTheLevelsShare) {
  struct Case {
    int level;
    int burst;
    size_t fromBurst;
    int emitted;
    size_t fromEmit;
    size_t fromRate;  // 60 per second for one second
  };
  // Low gives half, Medium three quarters, High all, rounded to nearest: 10 * 0.75 = 7.5 gives 8,
  // 3 * 0.75 = 2.25 gives 2.
  const Case cases[] = {
      {QualitySettings::kLow, 10, 5, 3, 2, 30},
      {QualitySettings::kMedium, 10, 8, 3, 2, 45},
      {QualitySettings::kHigh, 10, 10, 3, 3, 60},
      {QualitySettings::kLow, 1, 1, 1, 1, 30},  // at least one of any
      {QualitySettings::kLow, 0, 0, 0, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", burst " + std::to_string(c.burst));
    engine::Runtime elsewhere;
    QualitySettings::of(elsewhere).setLevel(QualitySettings::kHigh - c.level);
    engine::Runtime r;
    QualitySettings::of(r).setLevel(c.level);
    auto make = [&r]() -> engine::render::ParticleSystem& {
      auto& ps = r.createObject("fx").addComponent<engine::render::ParticleSystem>();
      // Nothing emits by itself, and a 10 s lifetime outlasts the simulated second, so no particle
      // expires before counting.
      ps.settings.playOnAwake = false;
      ps.settings.startLifetime = 10.0f;
      ps.settings.rateOverTime = 0.0f;
      return ps;
    };
    auto& bursts = make();
    bursts.settings.bursts = {{0.0f, c.burst}};
    bursts.play();
    // Counted without a simulate call: play itself must fire the burst at time 0.
    EXPECT_EQ(bursts.particleCount(), c.fromBurst);

    auto& direct = make();
    direct.emit(c.emitted);
    EXPECT_EQ(direct.particleCount(), c.fromEmit);

    auto& rate = make();
    rate.settings.rateOverTime = 60.0f;
    rate.play();
    for (int i = 0; i < 60; ++i) rate.simulate(1.0f / 60.0f);
    // Sixty float steps may not sum to exactly one second, hence the tolerance of one particle.
    EXPECT_NEAR(double(rate.particleCount()), double(c.fromRate), 1.0);
  }
}

}  // namespace
