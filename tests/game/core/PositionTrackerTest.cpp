/*
 * Checks that position records are looked up by name in the runtime's assets and keep both their
 * address and their values when the scene changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/race/PositionTrackerSO.h"

using Positioning::PositionTrackerSO;

TEST(PositionTrackerSO, RecordsAreNamedAssetsThatOutliveScenes) {
  engine::Runtime r;
  r.scenes().add({"a", nullptr});
  r.scenes().add({"b", nullptr});
  r.start(0);
  auto& player = r.assets<PositionTrackerSO>().get("Player");
  player.racerName = "You";
  player.checkPointCount = 7;
  r.scenes().loadScene(1);
  r.runFrame(1.0f / 60.0f);
  auto* again = r.assets<PositionTrackerSO>().find("Player");
  ASSERT_EQ(again, &player);
  EXPECT_EQ(again->checkPointCount, 7) << "values carry over until a level resets them";
  // Looking up with find leaves a missing name missing, whereas get creates the record with its
  // default racer name.
  EXPECT_EQ(r.assets<PositionTrackerSO>().find("Nobody"), nullptr);
  EXPECT_EQ(r.assets<PositionTrackerSO>().get("Fresh").racerName, "New Position Tracker");
}
