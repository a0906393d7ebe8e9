/*
 * Checks which scene follows the current one and how the game manager moves there. Opening the
 * next level or reloading empties the event hub at once, but the scene itself changes only when a
 * frame runs, so the tests act first, then run a frame and read the active index.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/support/Recorder.h"

using engine::Runtime;
using Managers::EventManager;
using Managers::GameManager;
using testing_support::runFrames;

TEST(GameManager, NextLevelWrapsToTheFirstLevel) {
  // Scenes 0 and 1 are not levels, so play wraps to index 2. From 5 of 6 the next index would be
  // 6, past the end, which gives 2; from 0 the result is also 2, not 1. With three scenes, level 2
  // follows itself.
  struct Case {
    int sceneCount, current, next;
  } cases[] = {{6, 2, 3}, {6, 4, 5}, {6, 5, 2}, {6, 0, 2}, {6, 1, 2}, {3, 2, 2}, {4, 3, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::NextLevelIndex(c.current, c.sceneCount), c.next)
        << c.sceneCount << " scenes, from " << c.current;
}

namespace {
class Listener : public engine::Component {
 public:
  int heard = 0;
  void ONLevelStart() { ++heard; }
};

struct Flow : ::testing::Test {
  Runtime r;
  void SetUp() override {
    for (int i = 0; i < 6; ++i)
      r.scenes().add({"s" + std::to_string(i), [](Runtime& rt) {
                        rt.createObject("GameManager").addComponent<GameManager>();
                      }});
  }
};
}  // namespace

TEST_F(Flow, OpenNextLevelEmptiesTheHubThenLoadsAfterTheFrame) {
  r.start(5);
  runFrames(r, 1);
  auto& l = r.createObject("l").addComponent<Listener>();
  EventManager::Instance()->ONLevelStart.subscribe(&l, &Listener::ONLevelStart);
  GameManager::Instance()->OpenNextLevel();
  EventManager::Instance()->OnONLevelStart();  // before the new scene subscribed
  EXPECT_EQ(l.heard, 0);
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 2);
}

TEST_F(Flow, ReloadLoadsTheSameLevel) {
  r.start(4);
  runFrames(r, 1);
  GameManager::Instance()->ReloadLevel();
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 4);
}

TEST_F(Flow, OpenNextLevelBeforeTheFirstFrameStillWraps) {
  r.start(5);  // no frame yet: the scene count has not been read
  GameManager::Instance()->OpenNextLevel();
  runFrames(r, 1);
  EXPECT_EQ(r.scenes().activeSceneIndex(), 2);
}

TEST_F(Flow, TheManagerSetsTheTargetFrameRate) {
  // Starts from a different value, so the 60 can only come from the manager created by the scene.
  r.time().targetFrameRate = 30;
  r.start(2);
  EXPECT_EQ(r.time().targetFrameRate, 60);
}
