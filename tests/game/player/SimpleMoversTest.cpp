// The movers beside the race craft: the slalom mover's drift, its yaw tweens and its reactions
// to the course's tags; the joystick mover; the follower's locks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/TargetFollower.h"
#include "game/player/TargetMovement.h"

namespace {

// One step of 1/60 s. The tests measure time in these steps: 31 frames are about 0.517 s, 120
// frames are 2 s.
constexpr float kFrame = 1.0f / 60.0f;
using engine::input::InputEvent;
using engine::input::MouseButton;

// Keeps level-end events with the game time at which they were raised and lets other events pass.
// The payload is read as a bool, so an ONLevelEnd carrying another type would throw here.
struct LevelEnds : Managers::EventObserver {
  // Not owned, and dereferenced without a null check, so it has to be set before the observer is
  // registered.
  engine::Runtime* runtime = nullptr;
  std::vector<std::pair<double, bool>> ends;  // (game time, isSuccess)
  void onEventRaised(std::string_view e, const Managers::EventPayload& p) override {
    if (e == "ONLevelEnd") ends.emplace_back(runtime->time().time, std::get<bool>(p));
  }
};

// Declares the parameters that the tests read back. Speed starts at 1 so that its drop to 0 at an
// obstacle can be seen.
std::shared_ptr<const engine::anim::AnimatorController> moverController() {
  auto c = std::make_shared<engine::anim::AnimatorController>("slalom");
  for (const char* name : {"IsFinished", "OnRamp", "OnGround", "OnAir"}) c->addBool(name);
  c->addFloat("Speed", 1.0f);
  c->addState("Ride", nullptr);
  return c;
}

// A mover with its surfer, splash sign and wake in a fresh runtime per test. The raw pointers
// refer to objects made in r and are good only while it lives. The log is declared after r and so
// is destroyed before it, which is why TearDown detaches the observer first.
struct Slalom : ::testing::Test {
  engine::Runtime r;
  LevelEnds log;
  PlayerMovement* mover = nullptr;
  engine::anim::Animator* animator = nullptr;
  engine::SceneObject* surfer = nullptr;
  engine::SceneObject* crashSign = nullptr;
  engine::render::TrailRenderer* trail = nullptr;

  void SetUp() override {
    log.runtime = &r;
    Managers::EventManager::setObserver(r, &log);
    engine::PhysicsWorld::of(r);
    Managers::EventManager::Instance();
    // The scope lasts until SetUp returns, so the hierarchy, the speeds and the Bind call are all
    // in place before the first frame runs.
    engine::Runtime::BuildScope scene(r);
    auto& o = r.createObject("Mover");
    o.transform().setPosition({0.0f, 0.1f, 0.0f});
    r.createObject("Board", &o);
    surfer = &r.createObject("Surfer", &o);
    animator = &surfer->addComponent<engine::anim::Animator>(moverController());
    crashSign = &r.createObject("Splash", &o);
    // Starts hidden, so the obstacle test can tell that the crash switched it on.
    crashSign->setActive(false);
    trail = &r.createObject("Wake", &o).addComponent<engine::render::TrailRenderer>();
    mover = &o.addComponent<PlayerMovement>();
    mover->forwardSpeed = 12.0f;
    mover->horizontalSpeed = 5.0f;
    mover->movementAngle = 30.0f;
    mover->trailEffects = {trail};
    mover->Bind(animator, nullptr, crashSign);
  }
  void TearDown() override { Managers::EventManager::setObserver(r, nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kFrame);
  }
  // The mover enters a volume tagged so, as it would driving into it.
  void enter(const char* tag) {
    // Makes a new volume on each call, even for a repeated tag, and calls the mover's hook
    // directly. No overlap or physics step is needed, and the reaction has run by the time this
    // returns.
    auto& v = r.createObject(std::string("Volume") + tag);
    v.setTag(tag);
    auto& box = v.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    engine::ComponentHooks::triggerEnter(*mover, box);
  }
  // Queued for the next frame rather than handled here, so a press and a release queued together
  // reach the mover in the same frame.
  void press() { engine::input::Input::of(r).queue(InputEvent::mouseDown(MouseButton::Left, {})); }
  void release() { engine::input::Input::of(r).queue(InputEvent::mouseUp(MouseButton::Left, {})); }
  glm::vec3 position() const { return mover->transform().position(); }
  // Yaws in -180..180 degrees.
  float yaw() const {
    // The difference from 0 folds the angle into the signed range: 330 reads as -30.
    return engine::math::deltaAngle(0.0f, engine::math::toEuler(mover->transform().rotation()).y);
  }
  // Uses the local rotation, so the mover's own yaw is not added to the surfer's.
  float surferYaw() const {
    return engine::math::deltaAngle(0.0f,
                                    engine::math::toEuler(surfer->transform().localRotation()).y);
  }
};

// One untouched frame gives x = -5/60 = -0.083 and z = 12/60 = 0.2. The 31 held frames then add 5
// * 31/60 = 2.583, so x ends at 2.5. The sideways speed therefore flips at once, while the yaw
// takes its tween to reach 30.
TEST_F(Slalom, WithoutATouchItDriftsTowardNegativeXFromTheFirstFrameAndHeldTowardPositiveX) {
  frames(1);
  EXPECT_NEAR(position().x, -5.0f * kFrame, 1e-5f);
  EXPECT_NEAR(position().z, 12.0f * kFrame, 1e-5f);
  EXPECT_FLOAT_EQ(position().y, 0.1f) << "the run keeps its height";
  press();
  frames(31);  // the yaw tween's 0.5 s, from the frame after the press
  EXPECT_NEAR(position().x, -5.0f * kFrame + 5.0f * 31 * kFrame, 1e-4f);
  EXPECT_NEAR(yaw(), 30.0f, 0.01f);
  EXPECT_NEAR(surferYaw(), 100.0f, 0.01f);
  release();
  frames(31);
  EXPECT_NEAR(yaw(), -30.0f, 0.01f);
  EXPECT_NEAR(surferYaw(), 68.0f, 0.01f);
}

// Yaw and drift come from different sources: the tween follows the press event, the drift follows
// whether the pointer is held. Here they disagree, with the yaw going to +30 while x falls.
TEST_F(Slalom, APressAndReleaseInOneFrameStartOnlyThePressTweens) {
  press();
  release();
  frames(31);
  EXPECT_NEAR(yaw(), 30.0f, 0.01f) << "the release's tween did not start";
  EXPECT_LT(position().x, 0.0f) << "the pointer is not held: it drifts toward -x";
}

TEST_F(Slalom, AnObstacleStopsItAndEndsTheLevelAsFailed15sLaterOnceOnly) {
  frames(10);
  enter("Obstacle");
  const double hitAt = r.time().time;
  const glm::vec3 stoppedAt = position();
  EXPECT_FALSE(mover->canMove());
  EXPECT_TRUE(crashSign->activeSelf());
  EXPECT_EQ(animator->getFloat("Speed"), 0.0f);
  enter("Obstacle");  // a second one does nothing
  // These 2 s have to outlast kFailDelay, with enough left over for a second level end from the
  // repeated hit to show up in the log.
  frames(120);
  EXPECT_EQ(position(), stoppedAt);
  // An assert rather than an expect, because the next lines index ends[0]. The delay may be off by
  // one frame, since time advances in whole frames.
  ASSERT_EQ(log.ends.size(), 1u);
  EXPECT_FALSE(log.ends[0].second);
  EXPECT_NEAR(log.ends[0].first - hitAt, PlayerMovement::kFailDelay, kFrame + 1e-6);
}

TEST_F(Slalom, TheFinishSetsTheLandingPoseAndOtherTagsDoNothing) {
  frames(5);
  // Set by hand, so that the finish has something to clear and the ignored tags can be seen to
  // leave it alone. The lower-case "finish" shows that the tag match is case-sensitive.
  animator->setBool("OnRamp", true);
  for (const char* tag : {"Untagged", "Player", "finish"}) enter(tag);
  EXPECT_TRUE(animator->getBool("OnRamp"));
  EXPECT_TRUE(mover->canMove() && mover->canSlalom());
  enter("Finish");
  EXPECT_FALSE(animator->getBool("OnRamp"));
  EXPECT_TRUE(animator->getBool("OnGround"));
  const float z = position().z;
  frames(10);
  EXPECT_GT(position().z, z) << "the finish pose does not stop the run";
  EXPECT_TRUE(log.ends.empty());
}

// The pointer is already held when the ramp begins, so a drift that survived the take-off would
// show in x. The loop covers the 4 s flight frame by frame, and the later press checks that
// landing does not restore sideways control.
TEST_F(Slalom, ARampStartFliesTheJumpAndSidewaysControlNeverComesBack) {
  press();
  frames(10);
  enter("RampStart");
  const double at = r.time().time;
  EXPECT_FALSE(mover->canSlalom());
  EXPECT_FALSE(trail->enabled());
  EXPECT_TRUE(animator->getBool("OnRamp"));
  EXPECT_EQ(mover->activeHorizontalSpeed(), 0.0f);
  const float x = position().x;
  float highest = 0.0f;
  while (r.time().time - at < 4.0) {
    frames(1);
    highest = std::max(highest, position().y);
    EXPECT_FLOAT_EQ(position().x, x) << "no drift in the air, pointer held or not";
    // Past 2 s a release is queued on each pass, so the flight is checked with the pointer held
    // and then let go.
    if (r.time().time - at > 2.0) release();
    // OnAir must stay off for the first 2.7 s. After that the loop leaves it unchecked, and only
    // its value at the end is tested.
    if (r.time().time - at < 2.7) {
      EXPECT_FALSE(animator->getBool("OnAir"));
    }
  }
  EXPECT_NEAR(highest, PlayerMovement::kJumpHeight, 1e-3f);
  EXPECT_NEAR(position().y, PlayerMovement::kLandHeight, 1e-4f);
  EXPECT_NEAR(yaw(), 0.0f, 0.01f);
  EXPECT_TRUE(animator->getBool("OnAir"));
  EXPECT_TRUE(animator->getBool("OnGround"));
  press();
  frames(30);
  EXPECT_FLOAT_EQ(position().x, x) << "landed: still no drift";
}

// With no input the first frame moves 6/60 = 0.1 along +z. Three seconds of right stick bring the
// yaw to within half a degree of 90. One more second with the stick at zero covers about 6 units
// along +x, and the rotation must stay exactly the same.
TEST(TargetMovement, TurnsTowardTheStickAndKeepsGoingOnItsLastHeadingWhenReleased) {
  engine::Runtime r;
  auto& stickObject = r.createObject("Stick");
  auto& stick = stickObject.addComponent<engine::input::Joystick>();
  auto& o = r.createObject("Leader");
  auto& m = o.addComponent<Player::TargetMovement>();
  m.moveSpeed = 6.0f;
  m.rotationSpeed = 4.0f;
  m.joystick = &stick;
  r.runFrame(kFrame);
  EXPECT_NEAR(o.transform().position().z, 6.0f * kFrame, 1e-5f) << "forward with no input";
  stick.setDriven(glm::vec2(1.0f, 0.0f));  // to the right: +x
  for (int i = 0; i < 180; ++i) r.runFrame(kFrame);
  EXPECT_NEAR(engine::math::toEuler(o.transform().rotation()).y, 90.0f, 0.5f);
  stick.setDriven(glm::vec2(0.0f));
  const glm::vec3 before = o.transform().position();
  const glm::quat heading = o.transform().rotation();
  for (int i = 0; i < 60; ++i) r.runFrame(kFrame);
  EXPECT_EQ(o.transform().rotation(), heading);
  EXPECT_NEAR(glm::distance(o.transform().position(), before), 6.0f, 0.05f);
  EXPECT_NEAR(o.transform().position().z, before.z, 0.05f) << "along its own forward: +x";
}

// A lock on x or z holds that axis at its start value, while an open axis takes the target's.
// lockOnY works as the switch for following at all, and the height stays 2 in each row.
TEST(TargetFollower, TheLocksChooseTheAxesItFollows) {
  struct Case {
    bool x, y, z, offset;
    glm::vec3 expected;  // start (1, 2, 3), target from (10, 5, 20) to (14, 7, 30)
  };
  const Case cases[] = {
      {false, false, false, false, {1, 2, 3}},  // lockOnY off: never moves
      {true, false, true, true, {1, 2, 3}},
      {true, true, true, false, {14, 2, 3}},
      {false, true, true, false, {14, 2, 3}},
      {true, true, false, false, {1, 2, 30}},
      {false, true, false, false, {14, 2, 30}},
      {false, true, false, true, {14, 2, 13}},  // offset: start z - target z = -17
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x " << c.x << " y " << c.y << " z " << c.z << " offset " << c.offset);
    engine::Runtime r;
    auto& target = r.createObject("Target");
    target.transform().setPosition({10, 5, 20});
    auto& o = r.createObject("Follower");
    o.transform().setPosition({1, 2, 3});
    auto& f = o.addComponent<TargetFollower>();
    f.targetTransform = &target;
    f.lockOnX = c.x;
    f.lockOnY = c.y;
    f.lockOnZ = c.z;
    f.followOffset = c.offset;
    // This frame has to run before the target moves, because the offset is measured against the
    // target's first place: 3 - 20 = -17, then 30 - 17 = 13. Measured after the move it would be
    // -27 and z would come out as 3.
    r.runFrame(kFrame);
    target.transform().setPosition({14, 7, 30});
    r.runFrame(kFrame);
    EXPECT_EQ(o.transform().position(), c.expected);
  }
}

}  // namespace
