/*
 * Starts one race level per test and inspects the scene as it stands before any frame has run. The
 * fixture's runtime is built anew for each test, and the tests only read from it. One asks the
 * navigation mesh for a complete path along every leg of each opponent's loop; the other pins
 * names to child indices, so a reordered prefab fails here.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/BuildList.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationService.h"
#include "game/opponents/OpponentMovement.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/NosMaster.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;

// A failed assertion in SetUp keeps the test body from running, so no test reads a scene that was
// never started.
struct LevelScene : ::testing::TestWithParam<int> {
  engine::Runtime r;
  void SetUp() override {
    ASSERT_TRUE(kAssets);
    content::registerBuildList(r.scenes());
    r.start(GetParam());
  }
};

}  // namespace

TEST_P(LevelScene, OpponentsHaveCompletePathsAroundTheirWholeLoops) {
  auto& nav = engine::nav::NavigationService::of(r);
  ASSERT_TRUE(nav.hasMesh());
  std::vector<Opponents::OpponentMovement*> opponents;
  r.findComponents(opponents);
  // The exact count also keeps the loop below from passing with nothing to check.
  ASSERT_EQ(opponents.size(), 4u);
  engine::nav::NavPath path;
  for (auto* o : opponents) {
    const auto& loop = o->_wayPoints;
    ASSERT_GE(loop.size(), 3u);
    // From the grid to the first waypoint, then waypoint to waypoint all the way round.
    ASSERT_EQ(nav.calculatePath(o->transform().position(), loop[0]->transform().position(), path),
              engine::nav::PathStatus::Complete)
        << o->object().name();
    for (size_t i = 0; i < loop.size(); ++i) {
      const glm::vec3 a = loop[i]->transform().position();
      // The modulo closes the loop: with three waypoints the legs are 0 to 1, 1 to 2 and 2 to 0.
      const glm::vec3 b = loop[(i + 1) % loop.size()]->transform().position();
      EXPECT_EQ(nav.calculatePath(a, b, path), engine::nav::PathStatus::Complete)
          << o->object().name() << " waypoint " << i;
    }
  }
}

TEST_P(LevelScene, PrefabsHaveTheChildIndicesTheGameReadsByIndex) {
  auto* player = r.findComponent<Player::PlayerMovementAlt>();
  ASSERT_NE(player, nullptr);
  engine::SceneObject& craft = player->object();
  ASSERT_NE(craft.child(1), nullptr);
  EXPECT_EQ(craft.child(1)->name(), "JetSki");
  EXPECT_EQ(craft.child(3)->name(), "SideRayPoint");
  const engine::SceneObject& model = *craft.child(1);
  const char* modelChildren[] = {"Hull",       "Handlebar", "Surfer",  "LeftSpray",
                                 "RightSpray", "Confetti",  "Exhaust", "Splash"};
  for (size_t i = 0; i < std::size(modelChildren); ++i)
    EXPECT_EQ(model.child(i)->name(), modelChildren[i]) << i;

  // An opponent has its model at child 2, the player at child 1: the two layouts are not
  // interchangeable.
  std::vector<Opponents::OpponentMovement*> opponents;
  r.findComponents(opponents);
  for (auto* o : opponents) {
    EXPECT_EQ(o->object().child(2)->name(), "JetSki");
    const engine::SceneObject& plate = *o->object().child(3);
    EXPECT_EQ(plate.name(), "TagPlate");
    EXPECT_EQ(plate.child(1)->name(), "Name");
    EXPECT_EQ(plate.child(2)->name(), "Position");
  }

  auto* nos = r.findComponent<Utilities::NosMaster>();
  ASSERT_NE(nos, nullptr);
  // The canisters are the last of exactly eight children, so one added anywhere fails here.
  ASSERT_EQ(nos->object().childCount(), 8u);
  EXPECT_EQ(nos->object().child(6)->name(), "CanisterA");
  EXPECT_EQ(nos->object().child(7)->name(), "CanisterB");

  engine::SceneObject* rig = r.findObject("CameraRig");
  ASSERT_NE(rig, nullptr);
  const char* cameras[] = {"StartCamera", "IdleCamera", "FollowCamera", "NitroCamera"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rig->child(i)->name(), cameras[i]);
}

// Each value goes to r.start as the scene index.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelScene, ::testing::Values(2, 3, 4));
