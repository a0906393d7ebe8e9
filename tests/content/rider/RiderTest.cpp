/*
 * Builds a rider on a craft inside a live Runtime and judges its animation by where the joints end
 * up. Tests set parameters on the Animator as game code would, step whole frames, then read the
 * current state and joint positions in the rider's own frame. Apart from the two checks of the
 * freshly built rig and its controller, the tests first run half a second so that Riding has
 * settled before they take a reference pose. Hand positions also depend on the RigConstraint's
 * weight, which can hold the hands on the bar whatever the clip does.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/rider/RiderAnimator.h"
#include "content/rider/RiderRig.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParameterId.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Runtime.h"

using engine::Runtime;
using engine::SceneObject;
using engine::anim::Animator;
using engine::anim::ParameterType;
namespace rider = content::rider;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Rider : public ::testing::Test {
 protected:
  // The craft is moved off the origin and yawed 40 degrees on purpose: a joint position left in
  // world space would then miss the expected values, so the tests also cover the rider following
  // its parent.
  Rider() {
    craft.transform().setPosition({5.0f, 0.0f, -3.0f});
    craft.transform().setEulerAngles({0.0f, 40.0f, 0.0f});
    root = &rider::buildRider(r, craft);
    animator = root->getComponent<Animator>();
  }
  void run(double seconds) {
    // Rounded, not truncated: kFrame as a float is slightly more than 1/60, so 0.5 / kFrame is
    // just under 30 and a plain cast would run 29 frames instead of 30.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) r.runFrame(kFrame);
  }
  // A joint's position in the rider's own frame (feet at the origin, facing +z).
  glm::vec3 at(std::string_view joint) const {
    // The name must be one of the rig's joints, because the lookup's pointer is used directly.
    return root->transform().inverseTransformPoint(
        Animator::findJoint(*root, joint)->transform().position());
  }

  // Declared before craft, whose initializer calls r.createObject; members are initialized in
  // declaration order.
  Runtime r;
  SceneObject& craft = r.createObject("Craft");
  SceneObject* root = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

TEST_F(Rider, RigIsAPersonOfTheRightSizeWithEveryJointNamed) {
  std::set<std::string> names;
  for (const auto& j : rider::kJoints) {
    EXPECT_NE(Animator::findJoint(*root, j.name), nullptr) << j.name;
    // The set drops duplicates, so two joints sharing a name leave it smaller than kJoints.
    names.insert(std::string(j.name));
  }
  EXPECT_EQ(names.size(), rider::kJoints.size()) << "joint names are unique";
  EXPECT_EQ(root->name(), rider::kRoot);
  EXPECT_EQ(root->parent(), &craft);

  // At rest, before any frame: upright, 1.7 m tall, feet on the deck, left on -x.
  EXPECT_NEAR(at(rider::kHead).y + rider::kHeadTop, rider::kHeight, 0.03f);
  EXPECT_NEAR(at(rider::kLeftFoot).y, 0.06f, 0.03f);
  EXPECT_LT(at(rider::kLeftHand).x, 0.0f);
  // Much tighter than the other tolerances: the rest pose has to be mirrored left to right, not
  // just roughly even.
  EXPECT_NEAR(at(rider::kLeftHand).x, -at(rider::kRightHand).x, 1e-5f);
  EXPECT_NEAR(at(rider::kLeftHand).y, 0.9f, 0.1f) << "hands hang at the thighs";
  EXPECT_EQ(animator->boundJointCount(), animator->controller()->joints().size())
      << "every joint a clip moves exists in the rig";
}

TEST_F(Rider, ControllerHasTheParametersTheGameSets) {
  struct Expected {
    const char* name;
    ParameterType type;
  };
  const std::vector<Expected> expected = {
      {"TurningLeft", ParameterType::Bool}, {"TurningRight", ParameterType::Bool},
      {"KickLeft", ParameterType::Trigger}, {"KickRight", ParameterType::Trigger},
      {"Twerk", ParameterType::Trigger},    {"Hit", ParameterType::Trigger},
      {"IsFinished", ParameterType::Bool},  {"OnRamp", ParameterType::Bool},
      {"OnGround", ParameterType::Bool},    {"OnAir", ParameterType::Bool},
      {"Speed", ParameterType::Float}};
  const auto& c = *rider::riderController();
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const int i = c.parameterIndex(engine::anim::parameterId(e.name));
    // A negative index means the controller has no such parameter; the assert ends the test before
    // the index is used below.
    ASSERT_GE(i, 0);
    EXPECT_EQ(c.parameters()[i].type, e.type);
  }
  EXPECT_EQ(Animator::inChildren(craft), animator) << "found from the craft, as game code does";
}

TEST_F(Rider, RidingKeepsTheFeetOnTheDeckAndTheHandsOnTheBar) {
  run(0.5);
  EXPECT_TRUE(animator->isInState("Riding"));
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    // The grip point is compared directly with at(), so both must be in the rider's own frame.
    const glm::vec3 grip = rider::handlebarGripPoint(left);
    EXPECT_GT(grip.z, 0.25f) << "the bar is in front of the rider";
    EXPECT_NEAR(grip.y, 1.0f, 0.15f) << "at waist height in the crouch";
    const glm::vec3 foot = at(left ? rider::kLeftFoot : rider::kRightFoot);
    EXPECT_NEAR(foot.y, 0.06f, 0.04f) << "the crouch bends the knees, not the deck";
  }
  // The idle bob moves the body a little, never the hands off the bar.
  float lowest = 9.0f, highest = -9.0f;
  // 96 frames are 1.6 s. The hand is checked on every frame, as a slip in mid-bob would not show
  // in the last pose.
  for (int i = 0; i < 96; ++i) {
    r.runFrame(kFrame);
    lowest = std::min(lowest, at(rider::kHips).y);
    highest = std::max(highest, at(rider::kHips).y);
    EXPECT_LT(glm::length(at(rider::kLeftHand) - rider::handlebarGripPoint(true)), 0.06f);
  }
  EXPECT_GT(highest - lowest, 0.01f) << "a visible bob";
  EXPECT_LT(highest - lowest, 0.06f) << "a subtle one";
}

TEST_F(Rider, TurnsLeanTheBodyAndReturnUpright) {
  run(0.5);
  // Measured rather than taken as zero, so the lean is judged against the pose this rider really
  // rides in.
  const float upright = at(rider::kHead).x;
  struct Case {
    const char* parameter;
    const char* state;
    float side;  // -1: the head moves to -x (left)
  };
  for (const Case& c :
       std::vector<Case>{{"TurningLeft", "LeanLeft", -1.0f}, {"TurningRight", "LeanRight", 1.0f}}) {
    SCOPED_TRACE(c.parameter);
    animator->setBool(c.parameter, true);
    run(0.6);
    EXPECT_TRUE(animator->isInState(c.state));
    // Multiplying by side lets one check serve both directions: a left lean of -0.2 m times -1
    // gives 0.2, which passes, while a lean to the wrong side comes out negative.
    EXPECT_GT((at(rider::kHead).x - upright) * c.side, 0.15f) << "leans into the turn";
    // Cleared before the next case, which would otherwise start with both turn parameters set and
    // not from Riding.
    animator->setBool(c.parameter, false);
    run(0.6);
    EXPECT_TRUE(animator->isInState("Riding"));
    EXPECT_NEAR(at(rider::kHead).x, upright, 0.02f);
  }
}

TEST_F(Rider, MomentsPlayOnceAndGoBackToRiding) {
  struct Case {
    const char* trigger;
    const char* state;
    const char* joint;  // the joint that must move most
    float moveAtLeast;  // [m]
    double length;      // until back in Riding
  };
  const std::vector<Case> cases = {
      {"KickLeft", "KickLeft", "LeftFoot", 0.3f, 0.7},
      {"KickRight", "KickRight", "RightFoot", 0.3f, 0.7},
      {"Hit", "Hit", "Head", 0.2f, 1.3},
  };
  run(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // Taken anew for each case, after the one before has returned to Riding. The idle bob goes on,
    // so the recovery check below allows 5 cm.
    const glm::vec3 rest = at(c.joint);
    animator->setTrigger(c.trigger);
    float farthest = 0.0f;
    bool entered = false;
    // The cast truncates here: 0.7 s gives 41 frames and 1.3 s gives 77. With the 18 frames run
    // after the loop, a kick has 59 frames in all to be back in Riding.
    for (int i = 0; i < static_cast<int>(c.length / kFrame); ++i) {
      r.runFrame(kFrame);
      // Latched over the loop because the state may already have been left by the last frame; the
      // farthest distance is kept for the same reason.
      entered |= animator->isInState(c.state);
      farthest = std::max(farthest, glm::length(at(c.joint) - rest));
    }
    EXPECT_TRUE(entered);
    EXPECT_GT(farthest, c.moveAtLeast);
    run(0.3);
    EXPECT_TRUE(animator->isInState("Riding"));
    EXPECT_LT(glm::length(at(c.joint) - rest), 0.05f) << "recovered";
  }
}

TEST_F(Rider, KicksGoOutToTheirOwnSide) {
  run(0.5);
  for (auto [trigger, foot, side] : {std::tuple{"KickLeft", rider::kLeftFoot, -1.0f},
                                     std::tuple{"KickRight", rider::kRightFoot, 1.0f}}) {
    const float rest = at(foot).x;
    animator->setTrigger(trigger);
    // 15 frames in, the foot has to be well out to its side; this is one snapshot, not the peak of
    // the kick.
    run(0.25);
    EXPECT_GT((at(foot).x - rest) * side, 0.3f) << trigger;
    // Lets the kick finish, so that the other foot's rest position is not read in the middle of a
    // move.
    run(1.0);
  }
}

TEST_F(Rider, HitReleasesTheGripWhenTheConstraintLetsGo) {
  auto* grip = root->getComponent<engine::anim::RigConstraint>();
  ASSERT_NE(grip, nullptr);
  run(0.5);
  // As an opponent's rider does when kicked: the trigger, and the weight to 0 for a moment.
  animator->setTrigger("Hit");
  // At full weight the constraint would keep the hands on the bar and hide the clip's arm
  // movement.
  grip->setWeight(0.0f);
  run(0.15);
  EXPECT_GT(glm::length(at(rider::kLeftHand) - rider::handlebarGripPoint(true)), 0.3f)
      << "arms flung off the bar";
  // Outlasts the Hit clip, so the rider is riding again when the grip returns.
  run(1.5);
  grip->setWeight(1.0f);
  // A new weight shows in the joints only after a frame has run; one frame at full weight has to
  // bring the hand back.
  r.runFrame(kFrame);
  EXPECT_LT(glm::length(at(rider::kLeftHand) - rider::handlebarGripPoint(true)), 0.06f);
}

TEST_F(Rider, SlalomJumpAndFinishFollowTheMoversBools) {
  run(0.5);
  struct Step {
    const char* parameter;
    bool value;
    const char* state;
  };
  const std::vector<Step> steps = {
      {"OnRamp", true, "Crouch"},
      {"OnAir", true, "Air"},
      {"OnGround", true, "Riding"},
      {"IsFinished", true, "Celebrate"},
  };
  // The bools are not cleared between steps, so their order matters: OnGround has to lead back to
  // Riding while OnRamp and OnAir are still set.
  for (const Step& s : steps) {
    animator->setBool(s.parameter, s.value);
    run(0.5);
    EXPECT_TRUE(animator->isInState(s.state))
        << s.parameter << " -> " << s.state << ", in " << animator->currentStateName();
  }
  EXPECT_LT(glm::length(at(rider::kLeftHand) - rider::handlebarGripPoint(true)), 0.06f)
      << "the grip holds the hands on the bar at full weight";
  root->getComponent<engine::anim::RigConstraint>()->setWeight(0.0f);
  r.runFrame(kFrame);
  EXPECT_GT(at(rider::kLeftHand).y, at(rider::kHead).y + 0.1f)
      << "released, the arms go up above the head for the finish";
}

TEST_F(Rider, SpeedZeroStandsTheRiderUpAndTwerkDances) {
  run(0.5);
  const float crouched = at(rider::kHips).y;
  // The other tests never set Speed and still reach Riding, so standing up has to come from this
  // explicit zero.
  animator->setFloat("Speed", 0.0f);
  run(0.8);
  EXPECT_TRUE(animator->isInState("Stopped"));
  EXPECT_GT(at(rider::kHips).y, crouched + 0.03f);
  animator->setFloat("Speed", 1.0f);
  run(0.6);
  EXPECT_TRUE(animator->isInState("Riding"));

  animator->setTrigger("Twerk");
  float lowest = 9.0f, highest = -9.0f;
  for (int i = 0; i < 120; ++i) {
    r.runFrame(kFrame);
    // The blend from the riding pose moves the hips too and would count as swing; only the last 90
    // frames, 1.5 s, are measured.
    if (i < 30) continue;  // past the fade in
    const float z = at(rider::kHips).z;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  // Unlike the kicks and the hit, which fall back to Riding by themselves, the dance must still be
  // playing after 2 s.
  EXPECT_TRUE(animator->isInState("Twerk")) << "the dance goes on";
  EXPECT_GT(highest - lowest, 0.03f) << "the hips swing back and forth";
}
