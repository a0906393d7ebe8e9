/*
 * Checks how the craft's speed changes over time through the start, boosts, obstacle hits, the
 * guide line and the race's end. Events are raised on the hub or a canister is entered by hand,
 * then the speed is sampled once per frame and compared at chosen frames. The gaps between logged
 * events confirm how long each phase lasts. Expected values derive from the fixture's moveSpeed of
 * 16 and nosModifier of 1.5, which give 24 at full boost.
 */
#include "engine/cameras/CameraSystem.h"
#include "engine/physics/Collider.h"
#include "game/race/NitrousOxide.h"
#include "game/race/PositionCheckpoint.h"
#include "game/race/Ramp.h"
#include "tests/game/player/PlayerFixture.h"

using namespace player_test;

namespace {

struct Speeds : PlayerFixture {
  // Enters the trigger volume of a fresh canister, as the craft driving through it would.
  void takeCanister() {
    auto& can = volume<Utilities::NitrousOxide>("Canister", {50, 0, 50});
    engine::ComponentHooks::triggerEnter(*player, *can.getComponent<engine::Collider>());
  }
  // The first value is taken after one frame has run, so v[i] is the speed i + 1 frames after the
  // call: v[8] belongs to 9 frames, or 0.15 s.
  std::vector<float> sample(double secondsLong) {
    std::vector<float> v;
    for (int i = 0; i < static_cast<int>(secondsLong * 60.0 + 0.5); ++i) {
      frames(1);
      v.push_back(player->activeSpeed());
    }
    return v;
  }
};

}  // namespace

TEST_F(Speeds, NothingMovesBeforeTheStartThenTheSpeedRampsUpOver075s) {
  joystick->setDriven(glm::vec2(1.0f, 0.0f));
  const glm::quat heading = craft->transform().rotation();
  frames(60);
  EXPECT_EQ(craft->transform().position(), glm::vec3(0, 0.25f, 0));
  EXPECT_EQ(craft->transform().rotation(), heading) << "no turning before the start";

  start();
  EXPECT_TRUE(player->canMove());
  EXPECT_EQ(player->activeSpeed(), 0.0f) << "the first pass writes 0";
  const auto v = sample(0.8);
  // This is frame 44 of the 45 that make 0.75 s. A straight ramp would give 16 * 44 / 45 = 15.64,
  // outside the margin, so the rise has to flatten toward its end.
  EXPECT_NEAR(v[43], 16.0f, 0.05f) << "about moveSpeed at 0.75 s";
  EXPECT_LT(v[43], 16.0f) << "less the last fraction of a step";
  EXPECT_EQ(v[44], v[43]) << "no closing step sets the end value";
  EXPECT_EQ(record.currentSpeed, player->activeSpeed());
  EXPECT_FLOAT_EQ(record.maxSpeed, 16.0f * 1.5f);
}

TEST_F(Speeds, ABoostRisesHoldsAndFallsThenReportsItsEnd) {
  start();
  seconds(1.0);
  takeCanister();
  EXPECT_TRUE(player->isOnNitro());
  const auto v = sample(3.2);
  EXPECT_NEAR(v[8], 24.0f, 0.3f) << "up to moveSpeed x nosModifier within 0.15 s";
  // Both samples lie in the hold, which runs from 0.15 s to 2.15 s: v[10] is at 0.18 s and v[100]
  // at 1.68 s.
  EXPECT_NEAR(v[100], v[10], 1e-4f) << "held for 2 s";
  EXPECT_NEAR(v[170], 16.0f, 0.1f) << "back over 0.75 s";
  const auto off = events.times("ONNitrousActivate");
  ASSERT_EQ(off.size(), 2u);
  // The event is raised at the pickup and again at the end. The margin of 2.5 frames leaves room
  // for the three phases to round to whole frames.
  EXPECT_NEAR(off[1] - off[0], 0.15 + 2.0 + 0.75, 2.5 / 60.0);
  EXPECT_FALSE(player->isOnNitro());
}

TEST_F(Speeds, AnObstacleDuringABoostCutsItWithoutAnEndEvent) {
  start();
  seconds(1.0);
  takeCanister();
  seconds(0.5);
  Managers::EventManager::Instance()->OnONPlayerHitObstacle({0, 0, 0});
  EXPECT_FLOAT_EQ(player->activeSpeed(), 16.0f) << "jumps to moveSpeed";
  // The boost was 0.5 s old at the hit and would have ended 2.4 s later. Sampling for 3 s
  // therefore gives an end event that was still pending time to show up in the count.
  const auto v = sample(3.0);
  EXPECT_NEAR(v[15], 0.65f * 16.0f, 0.2f) << "down to 0.65 within 0.25 s";
  // v[20] is 0.35 s after the hit and v[80] is 1.35 s after it, both inside the hold from 0.25 s
  // to 1.5 s.
  EXPECT_NEAR(v[80], v[20], 1e-4f) << "held 1.25 s";
  EXPECT_NEAR(v[170], 16.0f, 0.1f);
  EXPECT_EQ(events.count("ONNitrousActivate"), 1) << "the cut boost never reports its end";
  EXPECT_TRUE(player->isOnNitro()) << "and stays flagged until a later boost ends";
}

TEST_F(Speeds, AnObstacleHitShakesTheViewAlongWorldForward) {
  Managers::EventManager::Instance()->OnONPlayerHitObstacle({0, 0, 0});
  const auto& shakes = engine::cameras::CameraSystem::of(r).impulses();
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].direction, glm::vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(shakes[0].strength, 1.0f);
}

TEST_F(Speeds, ASecondCanisterDuringABoostReportsTwoEnds) {
  start();
  seconds(1.0);
  takeCanister();
  seconds(1.0);
  takeCanister();
  seconds(5.0);
  const auto t = events.times("ONNitrousActivate");
  ASSERT_EQ(t.size(), 4u);
  // The order is pickup, pickup, end, end. The second boost starts at 1 s and holds from 1.15 s to
  // 3.15 s, so the first one's end at 2.9 s falls within it.
  EXPECT_NEAR(t[2] - t[0], 2.9, 0.05) << "the first boost ends during the second's hold";
  EXPECT_NEAR(t[3] - t[1], 2.9, 0.05);
}

TEST_F(Speeds, TheGuideLineAndItsGuards) {
  auto* hub = Managers::EventManager::Instance();
  hub->OnONPlayerOnGuideLine(true);
  EXPECT_FLOAT_EQ(player->moveSpeed, 16.0f) << "ignored before the start";

  start();
  seconds(1.0);
  hub->OnONPlayerOnGuideLine(true);
  EXPECT_FLOAT_EQ(player->activeSpeed(), 20.0f) << "1.25 x at once, no easing";
  // The guide line changes moveSpeed itself, 16 * 1.25 = 20, so leaving it has to restore 16 for
  // later phases to aim at.
  EXPECT_FLOAT_EQ(player->moveSpeed, 20.0f);
  hub->OnONPlayerOnGuideLine(false);
  EXPECT_FLOAT_EQ(player->moveSpeed, 16.0f);
  const auto v = sample(1.0);
  EXPECT_NEAR(v[45], 16.0f, 0.05f) << "eased down over 0.75 s";

  takeCanister();
  hub->OnONPlayerOnGuideLine(true);
  EXPECT_FLOAT_EQ(player->moveSpeed, 16.0f) << "ignored during a boost";
}

TEST_F(Speeds, TheRaceEndSlowsToRestAndReportsOnce) {
  start();
  seconds(2.0);
  Managers::EventManager::Instance()->OnONRaceEnded();
  EXPECT_TRUE(player->raceEnded());
  // The stop takes 1.5 s, so 2 s also gives a repeated report time to show up.
  seconds(2.0);
  ASSERT_EQ(events.count("ONRaceEndStop"), 1);
  EXPECT_NEAR(events.times("ONRaceEndStop")[0] - events.times("ONRaceEnded")[0], 1.5, 1.5 / 60);
  EXPECT_FALSE(player->canMove());
  const glm::vec3 rest = craft->transform().position();
  seconds(1.0);
  EXPECT_EQ(craft->transform().position(), rest);
}
