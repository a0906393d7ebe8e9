/*
 * Drives tweens through a real runtime in fixed steps of 1/60 s and checks the values they leave
 * on transforms and captured variables. The fixture adds the tween system and starts the clock,
 * then each test creates tweens, runs whole frames and compares the result with one worked out by
 * hand. Handles are used to pause, rewind, kill and query tweens, also after the tween has ended
 * or its slot has been reused. Callbacks and setters capture test locals by reference, so those
 * locals must outlive the frames that run them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using engine::Runtime;
using engine::SceneObject;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenHandle;
using engine::tween::TweenSystem;
namespace tween = engine::tween;
namespace math = engine::math;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tweens : public ::testing::Test {
 protected:
  Tweens() {
    r.addSystem<TweenSystem>();
    r.runFrame(kFrame);  // the first frame keeps game time at 0: start the clock first
  }

  // Whole frames for `seconds` of game time (the tweens see exactly this much).
  void run(double seconds) {
    // Rounds instead of truncating, because a quotient such as 0.1 / kFrame may fall just under 6
    // and would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) r.runFrame(kFrame);
  }
  SceneObject& object(const char* name = "o") { return r.createObject(name); }
  size_t alive() { return TweenSystem::of(r).aliveCount(); }

  Runtime r;
};

}  // namespace

TEST_F(Tweens, PingPongScalePulseCountsEachRoundTripAsOneLoop) {
  auto& o = object();
  int completions = 0;
  tween::scaleTo(o.transform(), 1.5f, 0.25f)
      .setEase(Ease::InOutQuad)
      .setLoops(2, LoopType::PingPong)
      .onComplete([&] { ++completions; });
  // The seconds are steps, not absolute times: the checks fall at 0.1, 0.25, 0.5, 0.75 and 1.0 s.
  // At 0.1 s the progress is 0.4, InOutQuad gives 2 * 0.16 = 0.32, and the scale is 1 + 0.5 * 0.32
  // = 1.16.
  const std::vector<std::pair<double, float>> expected = {
      {0.1, 1.16f}, {0.15, 1.5f}, {0.25, 1.0f}, {0.25, 1.5f}, {0.25, 1.0f}};
  for (auto [seconds, scale] : expected) {
    run(seconds);
    EXPECT_NEAR(o.transform().localScale().x, scale, 1e-4f) << "at " << r.time().time;
    // Compared exactly, since a uniform scale should give every axis the same number.
    EXPECT_EQ(o.transform().localScale().x, o.transform().localScale().z);
  }
  EXPECT_EQ(completions, 1) << "four passes make 1 s: done exactly then";
  run(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(o.transform().localScale().y, 1.0f, 1e-5f);
  EXPECT_EQ(alive(), 0u);
}

TEST_F(Tweens, LoopCountAndTypeDecideWhereTheTweenEnds) {
  struct Case {
    int loops;
    LoopType type;
    int passes;  // of 0.5 s each; a ping-pong loop is two
    float atHalfOfLastPass;
    float atEnd;  // -1: still running after a long while
  };
  const std::vector<Case> cases = {
      {1, LoopType::Restart, 1, 5.0f, 10.0f},   {3, LoopType::Restart, 3, 5.0f, 10.0f},
      {1, LoopType::PingPong, 2, 5.0f, 0.0f},   {3, LoopType::PingPong, 6, 5.0f, 0.0f},
      {-1, LoopType::PingPong, 3, 5.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.loops << " loops, ping-pong " << (c.type == LoopType::PingPong));
    auto& o = object();
    int completions = 0;
    TweenHandle h =
        tween::moveLocalX(o.transform(), 10.0f, 0.5f).setLoops(c.loops, c.type).onComplete([&] {
          ++completions;
        });
    const int passes = c.passes;
    // Stops in the middle of the last listed pass. Three ping-pong loops are six passes, so this
    // runs 2.75 s and x is at 5 on its way back to 0.
    run(0.5 * (passes - 1) + 0.25);
    EXPECT_NEAR(o.transform().localPosition().x, c.atHalfOfLastPass, 1e-3f);
    // Goes well past the longest finite case, which ends at 3 s, so a surplus pass or a second
    // completion would show.
    run(0.25 + 5.0);
    if (c.atEnd < 0.0f) {
      EXPECT_TRUE(h.isPlaying()) << "endless loops never complete";
      EXPECT_EQ(completions, 0);
      // An endless tween has no end of its own, so the test has to stop it.
      h.kill();
    } else {
      EXPECT_NEAR(o.transform().localPosition().x, c.atEnd, 1e-5f);
      EXPECT_EQ(completions, 1);
      EXPECT_FALSE(h.isAlive());
    }
  }
}

TEST_F(Tweens, PauseKeepsTheValueAndPlayContinuesFromIt) {
  auto& o = object();
  // A negative value means that the callback has not run yet.
  double completedAt = -1.0;
  TweenHandle h = tween::moveLocalX(o.transform(), 10.0f, 1.0f).onComplete([&] {
    completedAt = r.time().time;
  });
  run(0.5);
  // Works out the start from the clock, which the fixture has already moved on by one frame.
  const double startedAt = r.time().time - 0.5;
  h.pause();
  EXPECT_TRUE(h.isAlive());
  EXPECT_FALSE(h.isPlaying());
  run(1.0);
  EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 1e-4f) << "paused tweens hold still";
  EXPECT_LT(completedAt, 0.0);
  h.play();
  EXPECT_TRUE(h.isPlaying());
  run(0.25);
  EXPECT_NEAR(o.transform().localPosition().x, 7.5f, 1e-4f) << "continues where it was";
  // Only 0.25 s of play is left here, so the tween completes partway through this run: 0.5 played,
  // 1.0 paused and 0.5 played make the 2.0 s expected below.
  run(0.5);
  EXPECT_NEAR(completedAt - startedAt, 2.0, kFrame / 2) << "the paused second is added";
}

TEST_F(Tweens, RewindPutsEveryKindOfTargetBackAndPlayRunsItAgain) {
  auto& o = object();
  o.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
  o.transform().setLocalRotation(math::fromEuler(0.0f, 30.0f, 0.0f));
  o.transform().setLocalScale(glm::vec3(2.0f));
  glm::vec4 colour(1.0f, 0.5f, 0.0f, 1.0f);
  const glm::vec3 position = o.transform().localPosition();
  const glm::quat rotation = o.transform().localRotation();

  // One list holds a position, a rotation, a scale and a getter/setter tween, so all of them go
  // through the same pause, rewind and play.
  std::vector<TweenHandle> all = {
      tween::moveLocal(o.transform(), {5.0f, 5.0f, 5.0f}, 1.0f).setEase(Ease::OutQuad),
      tween::rotateLocalAxisBy(o.transform(), math::kUp, 90.0f, 1.0f),
      tween::scaleTo(o.transform(), 4.0f, 1.0f),
      tween::colorTo([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                     glm::vec4(0.0f, 0.0f, 1.0f, 0.0f), 1.0f),
  };
  run(0.5);
  // Makes sure the tweens have really moved something, or the checks after the rewind would pass
  // without proving anything.
  ASSERT_GT(glm::length(o.transform().localPosition() - position), 1.0f);
  // As a panel does when it is switched off: pause, then rewind.
  for (auto& h : all) {
    h.pause();
    h.rewind();
  }
  EXPECT_LT(glm::length(o.transform().localPosition() - position), 1e-5f);
  EXPECT_LT(math::angle(o.transform().localRotation(), rotation), 0.01f);
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_LT(glm::length(colour - glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)), 1e-5f);
  run(0.5);
  EXPECT_LT(glm::length(o.transform().localPosition() - position), 1e-5f) << "waits after rewind";

  for (auto& h : all) h.play();
  run(1.0);
  EXPECT_LT(glm::length(o.transform().localPosition() - glm::vec3(5.0f)), 1e-4f);
  // Half of the turn was made before the rewind. If those 45 degrees had stayed, the angle would
  // now be 135.
  EXPECT_NEAR(math::angle(o.transform().localRotation(), rotation), 90.0f, 0.01f)
      << "the relative turn is made once, not twice";
  EXPECT_NEAR(o.transform().localScale().x, 4.0f, 1e-4f);
  EXPECT_LT(glm::length(colour - glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)), 1e-4f);
}

TEST_F(Tweens, DieSilentlyWithTheirTargetOrLink) {
  auto& target = object("target");
  auto& owner = object("owner");
  // One tween is linked to a component and another to the object itself, so both kinds of link are
  // tested by destroying the owner.
  auto& ownerPart = owner.addComponent<engine::Component>();
  int callbacks = 0;
  float value = 0.0f;
  TweenHandle onTarget =
      tween::moveY(target.transform(), 3.0f, 1.0f).onComplete([&] { ++callbacks; });
  TweenHandle linked =
      tween::floatTo([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
          .linkTo(ownerPart)
          .onComplete([&] { ++callbacks; });
  TweenHandle call = tween::delayedCall(0.75f, [&] { ++callbacks; }).linkTo(owner);
  // Stops before the earliest due time, 0.75 s, so all three are still pending when their objects
  // go.
  run(0.5);
  r.destroy(target);
  r.destroy(owner);
  r.runFrame(kFrame);
  EXPECT_FALSE(onTarget.isAlive());
  EXPECT_FALSE(linked.isAlive());
  EXPECT_FALSE(call.isAlive());
  const float valueAtDestroy = value;
  // Passes every original due time, so a callback that had survived would run now.
  run(1.0);
  EXPECT_EQ(callbacks, 0) << "a tween whose object is gone runs no callback";
  EXPECT_EQ(value, valueAtDestroy) << "nor touches its setter again";
  EXPECT_EQ(alive(), 0u);
}

TEST_F(Tweens, KillStopsInPlaceOrCompletes) {
  auto& o = object();
  int callbacks = 0;
  TweenHandle a = tween::moveX(o.transform(), 10.0f, 1.0f).onComplete([&] { ++callbacks; });
  run(0.5);
  // A plain kill leaves x at 5, which then becomes the start value of the second tween.
  a.kill();
  run(1.0);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-4f);
  EXPECT_EQ(callbacks, 0);

  // Completing a ping-pong tween lands where its last pass ends: back at the start.
  TweenHandle b =
      tween::moveX(o.transform(), 20.0f, 1.0f).setLoops(1, LoopType::PingPong).onComplete([&] {
        ++callbacks;
      });
  run(0.25);
  // After 0.25 s x is near 8.75, on the way from 5 to 20. Completing jumps to the end of the
  // return pass, which is 5 and not 20.
  b.kill(true);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 1e-4f);
  EXPECT_EQ(callbacks, 1);
  b.kill(true);
  EXPECT_EQ(callbacks, 1) << "a dead handle is inert";
}

TEST_F(Tweens, OldHandlesNeverReachANewTweenInTheSameSlot) {
  auto& o = object();
  TweenHandle old = tween::moveX(o.transform(), 1.0f, 0.1f);
  // Lets the short tween end, so that its slot is free for the next one to take.
  run(0.2);
  ASSERT_FALSE(old.isAlive());
  TweenHandle fresh = tween::moveY(o.transform(), 1.0f, 1.0f);
  old.kill();
  old.pause();
  // If this stale call got through, the fresh tween would loop for ever and the isAlive check
  // below would fail.
  old.setLoops(-1);
  EXPECT_TRUE(fresh.isPlaying());
  run(1.0);
  EXPECT_NEAR(o.transform().position().y, 1.0f, 1e-5f);
  EXPECT_FALSE(fresh.isAlive());
  EXPECT_FALSE(TweenHandle().isAlive());
}

TEST_F(Tweens, CallbacksMayStartAndKillTweens) {
  auto& o = object();
  TweenHandle doomed = tween::moveZ(o.transform(), 100.0f, 2.0f);
  std::vector<std::string> log;
  tween::moveX(o.transform(), 1.0f, 0.5f).onComplete([&] {
    log.push_back("first");
    // Kills another tween and then starts one while the system is still stepping, so the step must
    // cope with its tweens changing under it.
    doomed.kill();
    // Chained from the callback: it starts counting in the next frame.
    tween::moveX(o.transform(), 3.0f, 0.5f).onComplete([&] { log.push_back("second"); });
  });
  run(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  // Taken from the object and not calculated, since only the fact that z stays put afterwards
  // matters.
  const float zWhenKilled = o.transform().position().z;
  run(0.25);
  // The chained tween starts from 1, where the first one ended, so halfway to 3 is 2.
  EXPECT_NEAR(o.transform().position().x, 2.0f, 1e-4f);
  run(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(o.transform().position().z, zWhenKilled);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
  auto& o = object();
  tween::moveLocalX(o.transform(), 10.0f, 1.0f).setDelay(1.0f);
  run(0.5);
  EXPECT_EQ(o.transform().localPosition().x, 0.0f) << "nothing moves during the delay";
  o.transform().setLocalPosition({4.0f, 0.0f, 0.0f});
  // Half a second finishes the delay and the other half is half of the move: 4 + 6 * 0.5 = 7. A
  // start value read at creation would give 5.
  run(1.0);
  EXPECT_NEAR(o.transform().localPosition().x, 7.0f, 1e-4f) << "half way from 4, not from 0";
}

TEST_F(Tweens, RelativeTurnsOnOneObjectAddUp) {
  auto& o = object();
  o.transform().setLocalRotation(math::fromEuler(0.0f, 90.0f, 0.0f));
  const glm::quat start = o.transform().localRotation();
  tween::rotateLocalAxisBy(o.transform(), math::kRight, 40.0f, 1.0f);
  tween::rotateLocalAxisBy(o.transform(), math::kRight, -40.0f, 0.5f);
  run(0.5);
  // By now the first turn has made +20 and the second all of its -40, together -20. The product is
  // on the right of start because the turn is about the object's own axis.
  const glm::quat expectedMid = start * math::angleAxis(-20.0f, math::kRight);
  EXPECT_LT(math::angle(o.transform().localRotation(), expectedMid), 0.01f);
  run(0.5);
  EXPECT_LT(math::angle(o.transform().localRotation(), start), 0.01f);
}

TEST_F(Tweens, YawTweenTakesTheShortWayAndKeepsTheOtherAngles) {
  auto& o = object();
  o.transform().setEulerAngles({10.0f, 350.0f, 0.0f});
  tween::rotateYTo(o.transform(), 30.0f, 1.0f);
  run(0.5);
  // Halfway along the 40 degrees from 350 is 370, the same direction as 10. deltaAngle makes the
  // check independent of how the angle is wrapped.
  EXPECT_NEAR(math::deltaAngle(o.transform().eulerAngles().y, 10.0f), 0.0f, 0.01f)
      << "350 to 30 passes through 0, not through 180";
  run(0.5);
  EXPECT_NEAR(o.transform().eulerAngles().y, 30.0f, 0.01f);
  EXPECT_NEAR(o.transform().eulerAngles().x, 10.0f, 0.01f);
}

TEST_F(Tweens, WorldAndLocalPositionTweensDriveOnlyTheirAxes) {
  auto& parent = object("parent");
  parent.transform().setPosition({0.0f, 10.0f, 0.0f});
  auto& child = r.createObject("child", &parent);
  child.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
  // The child starts at world height 12, so reaching world 0 means a local y of -10 under the
  // parent at 10.
  tween::moveY(child.transform(), 0.0f, 0.5f);       // world height to the sea
  tween::moveLocalZ(child.transform(), 7.0f, 0.5f);  // forward under the parent
  run(0.5);
  EXPECT_NEAR(child.transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(child.transform().localPosition().z, 7.0f, 1e-4f);
  // x belongs to neither tween, so writing back a whole position must not disturb it.
  EXPECT_NEAR(child.transform().localPosition().x, 1.0f, 1e-5f);
}

TEST_F(Tweens, DelayedCallsRunOnceWhenDue) {
  std::vector<double> calls;
  const double start = r.time().time;
  tween::delayedCall(0.25f, [&] { calls.push_back(r.time().time); });
  tween::delayedCall(0.0f, [&] { calls.push_back(r.time().time); });
  run(1.0);
  ASSERT_EQ(calls.size(), 2u);
  // The zero delay fires first although it was registered second. The swap puts the times in
  // registration order.
  std::swap(calls[0], calls[1]);
  EXPECT_NEAR(calls[0], start + 0.25, kFrame / 2);
  EXPECT_NEAR(calls[1], start + kFrame, 1e-6) << "a zero delay runs in the next frame";
}

TEST(TweenSystemOnFirstUse, IsCreatedWhenTheAppAddedNone) {
  // Must come before the runtime below is created, because the case needs there to be none.
  TweenHandle outside = tween::delayedCall(0.1f, [] {});
  EXPECT_FALSE(outside.isAlive()) << "without a runtime nothing is started or crashes";
  Runtime r;
  ASSERT_EQ(r.system<TweenSystem>(), nullptr);
  auto& o = r.createObject("o");
  tween::moveX(o.transform(), 2.0f, 0.1f);
  ASSERT_NE(r.system<TweenSystem>(), nullptr);
  // The first frame leaves game time at 0, so ten frames give 0.15 s, enough for the 0.1 s move.
  for (int i = 0; i < 10; ++i) r.runFrame(kFrame);
  EXPECT_NEAR(o.transform().position().x, 2.0f, 1e-5f);
}
