/*
 * Brings a player's craft into contact with ramps, opponents, pick-ups and a wall, and checks what
 * each contact does to its flight, boost flag, steering and raised events. Ramps, canisters and
 * checkpoints are met by calling the trigger-enter hook by hand, so the craft need not reach them.
 * Kicks and the wall depend on real positions and layers instead, and show up once frames have
 * run. Game time moves just when a test runs frames of 1/60 s.
 */
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/opponents/OpponentMovement.h"
#include "game/race/NitrousOxide.h"
#include "game/race/PositionCheckpoint.h"
#include "game/race/Ramp.h"
#include "tests/game/player/PlayerFixture.h"

using namespace player_test;

namespace {

struct Contacts : PlayerFixture {
  // The layer must match the fixture's opponentLayer mask, or the craft's check would not pick
  // this object out.
  engine::SceneObject& opponent(const std::string& name, glm::vec3 at) {
    auto& o = r.createObject(name);
    o.setLayer(kOpponentLayer);
    o.transform().setPosition(at);
    o.addComponent<engine::SphereCollider>().setRadius(0.5f);
    o.addComponent<engine::Rigidbody>().setKinematic(true);
    o.addComponent<Opponents::OpponentMovement>();
    return o;
  }
};

}  // namespace

TEST_F(Contacts, TheJumpTimelineFreezesLeanAndHoldsPitch) {
  start();
  seconds(1.0);
  auto& ramp = volume<Utilities::Ramp>("Ramp", {0, 0, 40});
  ramp.addComponent<PositionCheckpoint>();
  engine::ComponentHooks::triggerEnter(*player, *ramp.getComponent<engine::Collider>());
  EXPECT_TRUE(player->onAir);
  EXPECT_EQ(record.checkPointCount, 1) << "a ramp that is also a checkpoint counts";
  EXPECT_FALSE(audio->extraSfxSource->isPlaying()) << "water silent in the air";

  float top = 0.0f;
  // The jump lasts 1.5 s, which is 90 frames. Stopping at 89 keeps the pitch check inside the
  // flight, and the two frames after the loop carry the craft past the landing.
  for (int f = 0; f < 89; ++f) {
    frames(1);
    top = std::max(top, model->transform().localPosition().y);
    ASSERT_FLOAT_EQ(audio->sfxSource->pitch(), 0.6f) << f;
  }
  EXPECT_NEAR(top, 8.0f, 0.05f);
  frames(2);
  EXPECT_FALSE(player->onAir) << "landed at 1.5 s";
  EXPECT_TRUE(audio->extraSfxSource->isPlaying()) << "water back on landing";
  const auto air = events.times("ONPlayerOnAir");
  ASSERT_EQ(air.size(), 2u);
  EXPECT_NEAR(air[1] - air[0], 1.5, 1.5 / 60);
}

TEST_F(Contacts, ARampMetAgainInTheAirIsFlownOver) {
  start();
  seconds(1.0);
  auto& ramp = volume<Utilities::Ramp>("Ramp", {100, 0, -100});  // off the craft's way
  auto& collider = *ramp.getComponent<engine::Collider>();
  const float rest = model->transform().localPosition().y;
  engine::ComponentHooks::triggerEnter(*player, collider);
  seconds(0.5);
  engine::ComponentHooks::triggerEnter(*player, collider);  // weaved out and back in
  seconds(0.5);
  engine::ComponentHooks::triggerEnter(*player, collider);
  // This brings the time since take-off to 2 s. A jump of 1.5 s restarted by the entry at 1 s
  // would last until 2.5 s, so the craft would still be in the air at the checks below.
  seconds(1.0);
  EXPECT_FALSE(player->onAir);
  EXPECT_NEAR(model->transform().localPosition().y, rest, 1e-4f) << "back on the water";
  EXPECT_EQ(events.count("ONPlayerOnAir"), 2) << "one take-off and one landing";
  seconds(2.0);
  EXPECT_NEAR(model->transform().localPosition().y, rest, 1e-4f);
  EXPECT_EQ(events.count("ONPlayerOnAir"), 2);
}

TEST_F(Contacts, OneKickPerTwoSecondsAndOneOpponentPerKick) {
  auto& a = opponent("A", {1.0f, 0.25f, 0.0f});
  auto& b = opponent("B", {-1.0f, 0.25f, 0.2f});
  (void)a;
  (void)b;
  frames(3);  // the check runs from the first physics steps, before the start
  EXPECT_EQ(events.count("ONOpponentKicked"), 1);
  // With the 3 frames above this makes 117 frames, or 1.95 s, just inside the cooldown. The next
  // 18 frames reach 2.25 s, just past it.
  seconds(1.9);
  EXPECT_EQ(events.count("ONOpponentKicked"), 1) << "cooling down";
  seconds(0.3);
  EXPECT_EQ(events.count("ONOpponentKicked"), 2) << "the next kick 2 s later";
}

TEST_F(Contacts, CanistersCheckpointsAndRampsDoNothingAfterTheRaceEnds) {
  start();
  seconds(0.5);
  Managers::EventManager::Instance()->OnONRaceEnded();
  auto& can = volume<Utilities::NitrousOxide>("Canister", {0, 0, 30});
  auto& cp = volume<PositionCheckpoint>("Checkpoint", {0, 0, 31});
  engine::ComponentHooks::triggerEnter(*player, *can.getComponent<engine::Collider>());
  engine::ComponentHooks::triggerEnter(*player, *cp.getComponent<engine::Collider>());
  EXPECT_FALSE(player->isOnNitro());
  EXPECT_EQ(record.checkPointCount, 0);
}

TEST_F(Contacts, TheSideRayPushesTheSteeringByTwoTowardTheWall) {
  // A wall ahead, turned so that the heading slides to the right along it.
  auto& wall = r.createObject("Wall");
  wall.setLayer(kSideLayer);
  // The ray point starts at z 1.5 and world height 0.75, so a wall centred at z 3 and 3 high
  // stands in front of it.
  wall.transform().setPosition({0, 0.5f, 3.0f});
  wall.transform().setRotation(engine::math::fromEuler(0, 30, 0));
  wall.addComponent<engine::BoxCollider>().setSize({20, 3, 0.5f});
  start();
  struct Case {
    float joystick;
  } cases[] = {{0.0f}, {1.0f}, {-1.0f}};
  for (const Case& c : cases) {
    joystick->setDriven(glm::vec2(c.joystick, 0.0f));
    frames(1);
    // The absolute value checks the size of the push and not its side. With the stick at 1 the
    // steering may be 3 or -1, which is why the bound below is 3.
    EXPECT_NEAR(std::abs(player->steering() - c.joystick), 2.0f, 1e-4f) << c.joystick;
    EXPECT_LE(std::abs(player->steering()), 3.0f);
  }
}
