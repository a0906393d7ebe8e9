// Whole race levels run in-process with a scripted joystick: what a player can do to a race.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/BuildList.h"
#include "content/autopilot/Autopilot.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavObstacle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/Ramp.h"
#include "game/ui/PlacementCounter.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;
constexpr float kFrame = 1.0f / 60.0f;

// A race level run frame by frame at 60 fps, watching where the player's craft is.
struct RaceRun {
  engine::Runtime r;
  content::CentreLine course;
  Player::PlayerMovementAlt* player = nullptr;
  float worstExcess = -INFINITY;  // [Units: m] furthest past a wall; < 0 inside
  double worstAt = 0.0;

  RaceRun(int scene, uint32_t seed) {
    engine::seedGlobalRandom(seed);
    content::registerBuildList(r.scenes());
    r.start(scene);
    player = r.findComponent<Player::PlayerMovementAlt>();
    content::LevelData level;
    std::string error;
    if (content::loadLevel(content::assetDirectory() + "/levels/" + content::levelFileName(scene),
                           level, error))
      course = content::buildCourseLayout(level).centreLine;
  }
  bool ready() const { return player && player->joystick && !course.empty(); }
  void frame() {
    r.runFrame(kFrame);
    const content::CourseProjection at = course.project(player->transform().position());
    const float excess = course.pastWalls(at);
    if (excess > worstExcess) {
      worstExcess = excess;
      worstAt = r.time().time;
    }
  }
  void untilGo() {
    while (!player->canMove()) frame();
  }
  void steer(float x) { player->joystick->setDriven(glm::vec2(x, 0.0f)); }
  // The good pilot takes the joystick from here on.
  void takeOver() {
    auto& pilot = r.createObject("Pilot").addComponent<content::Autopilot>();
    pilot.course = course;
    pilot.craft = &player->object();
    pilot.joystick = player->joystick;
  }
};

struct Steering {
  const char* name;
  float value;    // held from GO
  float seconds;  // [Units: s] then let go
};

}  // namespace

// Steering hard at a wall from the start used to put the craft through it, stuck outside for
// good. Now it stays between the walls, and a pilot who then takes over brings it round the
// course to the finish; with no input at all the race finishes too.
TEST(RaceLevelRun, WhateverTheSteeringTheCraftStaysBetweenTheWallsAndCanFinish) {
  ASSERT_TRUE(kAssets);
  const Steering scripts[] = {
      {"no input", 0.0f, 0.0f},
      {"full left 0.9 s", -1.0f, 0.9f},
      {"full right 0.9 s", 1.0f, 0.9f},
      {"full left 3 s", -1.0f, 3.0f},
  };
  for (int scene : {2, 3, 4})
    for (const Steering& s : scripts) {
      SCOPED_TRACE(testing::Message() << "level " << scene << ", " << s.name);
      RaceRun run(scene, 1);
      ASSERT_TRUE(run.ready());
      run.untilGo();
      const double go = run.r.time().time;
      run.steer(s.value);
      while (run.r.time().time < go + s.seconds) run.frame();
      run.steer(0.0f);
      if (s.seconds > 0.0f) run.takeOver();
      while (!run.player->raceEnded() && run.r.time().time < go + 240.0) run.frame();
      EXPECT_TRUE(run.player->raceEnded()) << "no finish within 4 minutes";
      EXPECT_LT(run.worstExcess, 0.0f) << "past a wall at " << run.worstAt << " s";
    }
}

// The field lines up behind the line and everyone crosses it in the first second: that
// crossing must not read as the player gaining or losing places.
TEST(RaceLevelRun, TheStartShowsNoPlaceMessage) {
  ASSERT_TRUE(kAssets);
  for (int scene : {2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "level " << scene);
    RaceRun run(scene, 1);
    ASSERT_TRUE(run.ready());
    auto* counter = run.r.findComponent<UI::PlacementCounter>();
    ASSERT_NE(counter, nullptr);
    engine::SceneObject* message = counter->object().child(2);
    ASSERT_NE(message, nullptr);
    run.untilGo();
    const double go = run.r.time().time;
    std::vector<std::string> shown;
    while (run.r.time().time < go + 2.5) {
      run.frame();
      if (message->activeInHierarchy())
        shown.push_back(message->getComponent<engine::ui::Text>()->text);
    }
    EXPECT_TRUE(shown.empty()) << "first: " << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(counter->previousPosition(), 5) << "the player starts from the back row";
  }
}

// What the HUD shows a player who cannot steer yet, can, and can no more: the joystick only
// while the craft answers it (not during the hand-over and count-down, nor at the finish),
// and the place box a place or nothing, never the field's "/5" alone.
TEST(RaceLevelRun, TheJoystickShowsWhileThePlayerCanSteerAndThePlaceBoxNeverShowsOnlyTheField) {
  ASSERT_TRUE(kAssets);
  RaceRun run(2, 1);
  ASSERT_TRUE(run.ready());
  engine::SceneObject* stick = run.r.findObject("Joystick");
  ASSERT_NE(stick, nullptr);
  auto* stickGroup = stick->getComponent<engine::ui::CanvasGroup>();
  ASSERT_NE(stickGroup, nullptr);
  auto* counter = run.r.findComponent<UI::PlacementCounter>();
  ASSERT_NE(counter, nullptr);
  auto* number = counter->object().componentOnChild<engine::ui::Text>(1);
  engine::SceneObject* total = counter->object().child(4);
  ASSERT_TRUE(number && total);
  auto fieldAlone = [&] { return total->activeInHierarchy() && number->text.empty(); };

  float shownBeforeGo = 0.0f;
  bool aloneEver = false;
  while (!run.player->canMove()) {
    run.frame();
    if (!run.player->canMove()) shownBeforeGo = std::max(shownBeforeGo, stickGroup->alpha);
    aloneEver = aloneEver || fieldAlone();
  }
  EXPECT_EQ(shownBeforeGo, 0.0f) << "hidden through the hand-over and the count-down";
  const double go = run.r.time().time;
  while (run.r.time().time < go + 1.0) {
    run.frame();
    aloneEver = aloneEver || fieldAlone();
  }
  EXPECT_EQ(stickGroup->alpha, 1.0f) << "shown from GO";
  EXPECT_TRUE(total->activeInHierarchy()) << "the field shows with the place";
  EXPECT_FALSE(aloneEver);

  run.takeOver();
  while (!run.player->raceEnded() && run.r.time().time < go + 400.0) run.frame();
  ASSERT_TRUE(run.player->raceEnded());
  const double end = run.r.time().time;
  EXPECT_GT(end - go, 30.0) << "a whole race";
  while (run.r.time().time < end + 1.0) run.frame();
  EXPECT_EQ(stickGroup->alpha, 0.0f) << "gone at the finish";
}

// A ramp's cut-out in the navigation mesh is wider than the craft is, seen from the side: a
// craft that meets a ramp side-on must take off, not stop at an invisible edge.
TEST(RaceLevelRun, ARampMetFromTheSideLaunchesTheCraft) {
  ASSERT_TRUE(kAssets);
  for (int scene : {2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "level " << scene);
    RaceRun run(scene, 1);
    ASSERT_TRUE(run.ready());
    auto* ramp = run.r.findComponent<Utilities::Ramp>();
    if (!ramp) continue;
    run.untilGo();
    for (int i = 0; i < 60; ++i) run.frame();  // up to speed
    // Beside the ramp, 4 m off its side, heading straight at it.
    const engine::Transform& t = ramp->transform();
    const glm::vec3 side = t.right();
    const float half = 0.5f * ramp->getComponent<engine::nav::NavObstacle>()->size.x;
    run.player->transform().setPosition(t.position() + side * (half + 4.0f) -
                                        glm::vec3(0.0f, t.position().y, 0.0f));
    run.player->transform().setRotation(engine::math::lookRotation(-side));
    bool flew = false;
    for (int i = 0; i < 90 && !flew; ++i) {
      run.frame();
      flew = run.player->onAir;
    }
    EXPECT_TRUE(flew) << "stopped beside the ramp";
  }
}
