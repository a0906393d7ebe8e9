/*
 * Drives a small animator state machine frame by frame and checks both the state it is in and the
 * pose it leaves on a joint. Most tests share one fixture, a rig with a single animated arm and a
 * controller of three states, and follow the same path: set a parameter, run some frames, then
 * read the state and the arm's pitch. Parameters take effect only when frames run, so the order of
 * setting and running matters throughout. The remaining tests check parameter ids, clip sampling
 * and a rig constraint without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParameterId.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

using engine::Runtime;
using engine::SceneObject;
using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::parameterId;
using engine::anim::RigConstraint;
namespace math = engine::math;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A single key at time 0 in a looping clip gives the same pose at every time, so a pitch read
// later depends on states and fades, not on when it is read.
std::shared_ptr<AnimationClip> holdClip(const char* name, float armPitch) {
  auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
  clip->key("Arm", 0.0f, {armPitch, 0.0f, 0.0f});
  return clip;
}

// Idle (arm at rest) <-> Raised (arm pitched 90) on the bool "Up", 0.2 s fades; any state
// -> Kick (0.5 s swing and back) on the trigger "Kick", back to Idle when the clip ends.
std::shared_ptr<AnimatorController> testController() {
  auto c = std::make_shared<AnimatorController>("test");
  c->addBool("Up");
  c->addTrigger("Kick");
  // No transition reads Speed or Mode; they are here for the tests of defaults and mistyped
  // access.
  c->addFloat("Speed", 1.0f);
  c->addInteger("Mode", 2);
  auto kick = std::make_shared<AnimationClip>("Kick", 0.5f, false);
  kick->key("Arm", 0.0f, {0, 0, 0}).key("Arm", 0.25f, {-60, 0, 0}).key("Arm", 0.5f, {0, 0, 0});
  const int idle = c->addState("Idle", holdClip("Rest", 0.0f));
  const int raised = c->addState("Raised", holdClip("Raised", 90.0f));
  const int kicking = c->addState("Kick", kick);
  c->addTransition(idle, raised, 0.2f).when("Up");
  c->addTransition(raised, idle, 0.2f).whenNot("Up");
  // With no fade the kick's pose applies in full from the frame the trigger is taken.
  c->addAnyStateTransition(kicking, 0.0f).when("Kick");
  // Exit time counts in clip lengths: 1.0 is the end of the 0.5 s kick. No parameter is needed to
  // leave.
  c->addTransition(kicking, idle, 0.0f).afterExitTime(1.0f);
  return c;
}

// Builds Rig > Body > Arm with the animator on Rig, so the clips' "Arm" has to be found by name
// two levels down.
class Animation : public ::testing::Test {
 protected:
  Animation() {
    auto& body = r.createObject("Body", &rig);
    arm = &r.createObject("Arm", &body);
    // A rest position away from the origin, so a clip that wrongly zeroed the joint's offset would
    // show.
    arm->transform().setLocalPosition({0.3f, 0.5f, 0.0f});
    animator = &rig.addComponent<Animator>(testController());
  }
  void run(double seconds) {
    // Rounded, not truncated: kFrame as a float is slightly more than 1/60, so 0.1 / kFrame is
    // just under 6 and a plain cast would run 5 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) r.runFrame(kFrame);
  }
  // The arm's pitch about its local x, degrees (positive pitches +z down).
  float armPitch() const {
    // Turns the forward axis by the joint's rotation and measures its dip. Pitched 90, forward
    // becomes (0, -1, 0) and atan2(1, 0) gives 90; pitched -60 it is (0, 0.87, 0.5), which gives
    // -60.
    const glm::vec3 f = arm->transform().localRotation() * math::kForward;
    return std::atan2(-f.y, f.z) * math::kRad2Deg;
  }

  // Must stay declared before rig, whose initializer creates its object in this runtime.
  Runtime r;
  SceneObject& rig = r.createObject("Rig");
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

TEST(ParameterIds, AreStableFnv1aHashes) {
  // Published FNV-1a 32-bit vectors: ids cached in code and files must never change.
  EXPECT_EQ(static_cast<uint32_t>(parameterId("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<uint32_t>(parameterId("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<uint32_t>(parameterId("foobar")), 0xbf9cf968u);
  // Checked at compile time, so parameterId has to stay usable in constant expressions.
  static_assert(parameterId("TurningLeft") != parameterId("TurningRight"));
}

TEST_F(Animation, BoolDrivesTransitionsBothWays) {
  run(0.1);
  EXPECT_TRUE(animator->isInState("Idle"));
  animator->setBool("Up", true);
  // 30 frames, well past the 12 of the 0.2 s fade.
  run(0.5);
  EXPECT_TRUE(animator->isInState("Raised"));
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(armPitch(), 90.0f, 0.01f);
  EXPECT_LT(glm::length(arm->transform().localPosition() - glm::vec3(0.3f, 0.5f, 0.0f)), 1e-6f)
      << "a clip without offsets keeps the joint at its rest position";

  animator->setBool(parameterId("Up"), false);  // by id, as game code does
  run(0.5);
  EXPECT_TRUE(animator->isInState("Idle"));
  EXPECT_NEAR(armPitch(), 0.0f, 0.01f);
}

TEST_F(Animation, TriggerIsConsumedByTheTransitionItFires) {
  run(0.1);
  animator->setTrigger("Kick");
  animator->setTrigger("Kick");  // set twice, still one kick
  run(kFrame);
  EXPECT_TRUE(animator->isInState("Kick"));
  EXPECT_FALSE(animator->getBool("Kick")) << "consumed by the transition";
  // The peak key is at 0.25 s. With eased keys a sample one frame off it is about 0.8 degrees
  // short, which the tolerance of 1 allows.
  run(0.25);
  EXPECT_NEAR(armPitch(), -60.0f, 1.0f) << "the swing's peak";
  // 34 frames since the trigger, about 0.57 s, so the 0.5 s clip has ended.
  run(0.3);
  EXPECT_TRUE(animator->isInState("Idle")) << "back when the clip has played";
  int kicks = 0;
  for (int i = 0; i < 60; ++i) {
    r.runFrame(kFrame);
    kicks += animator->isInState("Kick");
  }
  EXPECT_EQ(kicks, 0) << "a consumed trigger never fires again";

  animator->setTrigger("Kick");
  // No frame runs between the set and the reset, so the state machine never sees the trigger.
  animator->resetTrigger("Kick");
  run(0.1);
  EXPECT_TRUE(animator->isInState("Idle")) << "a reset trigger fires nothing";
}

TEST_F(Animation, UnknownOrMistypedParametersAreIgnored) {
  run(0.1);
  struct Call {
    const char* what;
    std::function<void(Animator&)> call;
  };
  const std::vector<Call> calls = {
      {"unknown bool", [](Animator& a) { a.setBool("Nope", true); }},
      {"unknown id", [](Animator& a) { a.setTrigger(parameterId("Nope")); }},
      {"float on a bool", [](Animator& a) { a.setFloat("Up", 1.0f); }},
      {"trigger on a bool", [](Animator& a) { a.setTrigger("Up"); }},
      {"bool on a trigger", [](Animator& a) { a.setBool("Kick", true); }},
      {"int on a float", [](Animator& a) { a.setInteger("Speed", 7); }},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    c.call(*animator);
    // Long enough to finish a fade to Raised, short enough to be still inside a 0.5 s kick, so
    // either one set off by a bad call would be caught. The calls pile up on one animator.
    run(0.3);
    EXPECT_TRUE(animator->isInState("Idle"));
  }
  EXPECT_FALSE(animator->hasParameter(parameterId("Nope")));
  EXPECT_FALSE(animator->getBool("Nope"));
  EXPECT_EQ(animator->getFloat("Nope"), 0.0f);
  EXPECT_EQ(animator->getFloat("Speed"), 1.0f) << "default kept";
  EXPECT_EQ(animator->getInteger("Mode"), 2) << "default kept";
  // Speed holds 1.0, yet the result is 0: a mismatched type gives zero, not a converted value.
  EXPECT_EQ(animator->getInteger("Speed"), 0) << "read as the wrong type";

  // This one is attached to no object either; setters, getters and evaluate must all cope with
  // that.
  Animator bare;  // no controller at all
  bare.setBool("Up", true);
  bare.setTrigger("Kick");
  EXPECT_FALSE(bare.getBool("Up"));
  bare.evaluate(kFrame);
}

TEST_F(Animation, CrossFadeBlendsTheTwoPoses) {
  run(0.1);
  animator->setBool("Up", true);
  // The frame that starts the fade has made no progress in it yet, so the half-way point is six
  // frames after this one.
  r.runFrame(kFrame);
  ASSERT_TRUE(animator->isInTransition());
  EXPECT_NEAR(armPitch(), 0.0f, 0.01f) << "the fade starts from the old pose";
  run(0.1);  // half of the 0.2 s fade
  EXPECT_NEAR(armPitch(), 45.0f, 0.5f) << "between the two poses";
  EXPECT_TRUE(animator->isInTransition());
  run(0.1);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(armPitch(), 90.0f, 0.01f);
}

TEST_F(Animation, InterruptedFadeLeavesFromThePoseOnScreen) {
  run(0.1);
  animator->setBool("Up", true);
  // Seven frames: one to start the fade and six to bring it half way.
  run(kFrame + 0.1);
  const float before = armPitch();
  ASSERT_NEAR(before, 45.0f, 0.5f);
  animator->setBool("Up", false);
  float highest = -1.0f;
  // 20 frames outlast the 12-frame fade back, and the pitch is looked at after each, since a jump
  // could last a single frame.
  for (int i = 0; i < 20; ++i) {
    r.runFrame(kFrame);
    highest = std::max(highest, armPitch());
  }
  EXPECT_LE(highest, before + 0.01f) << "no jump to the raised pose";
  EXPECT_NEAR(armPitch(), 0.0f, 0.01f);
}

TEST_F(Animation, PoseIsAppliedAfterLateUpdates) {
  // Animation evaluation follows late update (FrameOrder.h): what a late update writes to a
  // joint that a clip drives is overwritten within the same frame.
  struct Meddler : engine::Component {
    SceneObject* joint = nullptr;
    void onLateUpdate() override {
      joint->transform().setLocalRotation(math::fromEuler(0.0f, 0.0f, 70.0f));
    }
  };
  rig.addComponent<Meddler>().joint = arm;
  animator->setBool("Up", true);
  run(0.5);
  EXPECT_NEAR(armPitch(), 90.0f, 0.01f);
  // The pitch alone would miss a leftover roll, which turns about the forward axis and leaves it
  // where it was; the whole rotation is compared for that.
  EXPECT_LT(math::angle(arm->transform().localRotation(), math::fromEuler(90.0f, 0.0f, 0.0f)),
            0.01f);
}

// Expected pitches are 90 + weight * (-40 - 90), so weight 0.5 gives 25. The closing 0 shows that
// the constraint lets go of the joint completely.
TEST_F(Animation, RigConstraintWeightBlendsOverTheAnimatedPose) {
  auto& constraint = rig.addComponent<RigConstraint>();
  constraint.setJointRotation("Arm", math::fromEuler(-40.0f, 0.0f, 0.0f));
  animator->setBool("Up", true);
  struct Case {
    float weight;
    float pitch;
  };
  // Each weight is held for several frames: a blend must not creep toward the target.
  for (const Case& c :
       std::vector<Case>{{0.0f, 90.0f}, {1.0f, -40.0f}, {0.5f, 25.0f}, {0.0f, 90.0f}}) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight);
    constraint.setWeight(c.weight);
    run(0.5);
    EXPECT_NEAR(armPitch(), c.pitch, 0.01f);
  }
  // Weights above 1 are clamped.
  constraint.setWeight(7.0f);
  EXPECT_EQ(constraint.weight(), 1.0f);
}

TEST(RigConstraintAlone, BlendsOverTheRestPose) {
  Runtime r;
  auto& rig = r.createObject("Rig");
  auto& hand = r.createObject("Hand", &r.createObject("Arm", &rig));
  hand.transform().setLocalPosition({0.0f, -0.25f, 0.0f});
  auto& c = rig.addComponent<RigConstraint>();
  c.setJointPose("Hand", math::fromEuler(0.0f, 80.0f, 0.0f), {0.0f, -0.25f, 0.4f});
  c.setWeight(0.25f);
  // With no animator nothing rewrites the joint each frame, so the blend must start from the
  // stored rest pose. A quarter of 80 degrees is 20 and a quarter of 0.4 is 0.1; blending from the
  // last frame's result would be almost at the full target after 30 frames.
  for (int i = 0; i < 30; ++i) r.runFrame(kFrame);
  EXPECT_NEAR(math::angle(hand.transform().localRotation(), glm::quat(1, 0, 0, 0)), 20.0f, 0.01f);
  EXPECT_NEAR(hand.transform().localPosition().z, 0.1f, 1e-5f);
}

TEST(AnimationClips, SampleWithEasedKeysAndWrapWhenLooping) {
  AnimationClip loop("loop", 2.0f, true);
  loop.key("J", 1.0f, {90.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  loop.key("J", 0.0f, {0.0f, 0.0f, 0.0f});  // out of order on purpose
  AnimationClip once("once", 2.0f, false);
  once.key("J", 0.0f, {0.0f, 0.0f, 0.0f}).key("J", 1.0f, {90.0f, 0.0f, 0.0f});
  struct Case {
    const AnimationClip* clip;
    float time;
    float pitch;
  };
  // Keys ease by smoothstep: at 0.25 that is 3 * 0.0625 - 2 * 0.015625 = 0.15625, or about 14
  // degrees of 90. At 1.5 the looping clip is half way from its key at 1 s back to the first key
  // at 2 s.
  const std::vector<Case> cases = {
      {&loop, 0.5f, 45.0f}, {&loop, 0.25f, 90.0f * 0.15625f},  // smoothstep(0.25)
      {&loop, 1.5f, 45.0f},                                    // last key back to the first
      {&loop, 2.5f, 45.0f}, {&once, 3.0f, 90.0f},              // wraps / holds the end
      {&once, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip->name() << " at " << c.time);
    const engine::anim::JointPose p = c.clip->sample(0, c.time);
    EXPECT_NEAR(math::angle(p.rotation, glm::quat(1, 0, 0, 0)), c.pitch, 0.01f);
  }
  // The key at 0 was given no offset and counts as zero, so half way to 1 is 0.5.
  EXPECT_NEAR(loop.sample(0, 0.5f).offset.y, 0.5f, 1e-6f);
}

TEST_F(Animation, MissingJointsAreReportedAndSkipped) {
  std::vector<std::string> lines;
  auto old = engine::log::setSink(
      [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
  auto& other = r.createObject("NoRig");
  auto& a = other.addComponent<Animator>(testController());
  a.setBool("Up", true);
  // 30 frames and several clips naming the same joint must still give one line.
  run(0.5);
  // Restored before the checks: the sink refers to the local lines, and a failed ASSERT returns
  // from the test at once.
  engine::log::setSink(old);
  EXPECT_TRUE(a.isInState("Raised")) << "the state machine runs without a rig";
  EXPECT_EQ(a.boundJointCount(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'Arm'"), std::string::npos);
  EXPECT_EQ(animator->boundJointCount(), 1u);
  // The search covers the object itself and goes downward only, so from the arm, below the
  // animator, it finds nothing.
  EXPECT_EQ(Animator::inChildren(rig), animator);
  EXPECT_EQ(Animator::inChildren(*arm), nullptr);
}

// A run that draws nothing turns posing off: the state machine keeps the same states, times
// and consumed triggers, frame by frame, and the joints stay at rest.
TEST_F(Animation, WithoutPosingTheStateMachineRunsAsWithAndTheJointsRest) {
  Runtime other;
  SceneObject& otherRig = other.createObject("Rig");
  SceneObject& otherArm = other.createObject("Arm", &other.createObject("Body", &otherRig));
  otherArm.transform().setLocalPosition({0.3f, 0.5f, 0.0f});
  Animator& unposed = otherRig.addComponent<Animator>(testController());
  // Posing is switched per runtime, which is why the unposed twin lives in a second one.
  engine::anim::AnimationSystem::of(other).setPosing(false);
  const glm::quat rest = otherArm.transform().localRotation();

  // The first fade is over before the kick at frame 40. The kick ends near frame 70 in Idle, and
  // Up, still set, raises the arm again well before frame 120.
  for (int frame = 0; frame < 120; ++frame) {
    if (frame == 10) {
      animator->setBool("Up", true);
      unposed.setBool("Up", true);
    }
    if (frame == 40) {
      animator->setTrigger("Kick");
      unposed.setTrigger("Kick");
    }
    r.runFrame(kFrame);
    other.runFrame(kFrame);
    ASSERT_EQ(unposed.currentState(), animator->currentState()) << frame;
    ASSERT_EQ(unposed.isInTransition(), animator->isInTransition()) << frame;
    ASSERT_FLOAT_EQ(unposed.stateTime(), animator->stateTime()) << frame;
    ASSERT_EQ(unposed.getBool("Kick"), animator->getBool("Kick")) << frame;
  }
  EXPECT_TRUE(animator->isInState("Raised"));
  EXPECT_NEAR(armPitch(), 90.0f, 0.01f) << "posed";
  // Compared exactly, since nothing may write to the joint at all.
  EXPECT_EQ(otherArm.transform().localRotation(), rest) << "not posed";
}
