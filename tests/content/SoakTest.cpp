#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/soak/RaceSoak.h"

namespace {
const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
}

// A short soak: whatever the level, pilot and shaky hand, a race holds together (the long one
// is bench/soak).
TEST(Soak, ShortRunOfSeededRacesHolds) {
  ASSERT_TRUE(kAssets);
  for (const content::SoakRace& race : content::soakPlan(2026, 6)) {
    const content::SoakOutcome o = content::soakRace(race);
    std::string lines;
    for (const std::string& f : o.failures) lines += "\n  " + f;
    EXPECT_TRUE(o.failures.empty()) << content::describe(race) << lines;
    EXPECT_GE(o.place, 1) << content::describe(race);
  }
}

// A scene without a race is a failure to report, not a crash.
TEST(Soak, ASceneWithoutARaceIsReported) {
  ASSERT_TRUE(kAssets);
  content::SoakRace race;
  race.scene = 1;  // the playground: no race at all
  const content::SoakOutcome o = content::soakRace(race);
  EXPECT_FALSE(o.failures.empty());
}

// The craft are solid to one another: over whole races on every course, with every pilot, no
// two hulls ever reach into each other by more than a few centimetres, and they do meet.
TEST(Soak, HullsNeverOverlapOverWholeRaces) {
  ASSERT_TRUE(kAssets);
  int bumps = 0;
  for (int scene = 2; scene <= 4; ++scene)
    for (const auto pilot :
         {content::PilotSkill::Good, content::PilotSkill::Poor, content::PilotSkill::Random})
      for (const uint32_t seed : {1u, 2u}) {
        content::SoakRace race;
        race.scene = scene;
        race.seed = seed;
        race.pilot = pilot;
        const content::SoakOutcome o = content::soakRace(race);
        EXPECT_LE(o.hullOverlap, content::kHullTolerance) << content::describe(race);
        std::string lines;
        for (const std::string& f : o.failures) lines += "\n  " + f;
        EXPECT_TRUE(o.failures.empty()) << content::describe(race) << lines;
        bumps += o.bumps;
      }
  EXPECT_GT(bumps, 0) << "the field never touched: the check saw nothing";
}
