/*
 * Wires the rider's clips into one state machine and assembles riders that use it. Riding is the
 * hub: leans, kicks, hits and the ramp jump lead back to it, while the any-state transitions can
 * cut in from elsewhere. buildRider() puts the Animator and the hand constraint on the rig's root,
 * and handlebarGripPoint() repeats their pose sums without a scene. The constraint and that
 * function must use the same joint order and grip angles, or the hands and the handlebar drift
 * apart.
 */
#include "content/rider/RiderAnimator.h"

#include <array>
#include <string>

#include "engine/core/Math.h"

#include "content/rider/RiderClips.h"
#include "content/rider/RiderRig.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Runtime.h"

namespace content::rider {
namespace {

using engine::anim::AnimatorController;

// States are referred to by the indices addState() returns, while conditions name their parameters
// by string, so a condition's spelling must match the declaration above it.
std::shared_ptr<const AnimatorController> makeController() {
  auto c = std::make_shared<AnimatorController>("Rider");
  c->addBool("TurningLeft");
  c->addBool("TurningRight");
  c->addTrigger("KickLeft");
  c->addTrigger("KickRight");
  c->addTrigger("Twerk");
  c->addTrigger("Hit");
  c->addBool("IsFinished");
  c->addBool("OnRamp");
  c->addBool("OnGround");
  c->addBool("OnAir");
  // Starts above the 0.1 threshold of the Stopped transition, so a rider whose speed is not driven
  // keeps riding.
  c->addFloat("Speed", 1.0f);

  const int riding = c->addState("Riding", ridingClip());
  const int leanLeft = c->addState("LeanLeft", leanClip(true));
  const int leanRight = c->addState("LeanRight", leanClip(false));
  const int kickLeft = c->addState("KickLeft", kickClip(true));
  const int kickRight = c->addState("KickRight", kickClip(false));
  const int twerk = c->addState("Twerk", twerkClip());
  const int hit = c->addState("Hit", hitClip());
  const int crouch = c->addState("Crouch", crouchClip());
  const int air = c->addState("Air", airClip());
  const int celebrate = c->addState("Celebrate", celebrateClip());
  const int stopped = c->addState("Stopped", stoppedClip());

  // Moments that interrupt anything, most urgent first.
  c->addAnyStateTransition(hit, 0.05f).when("Hit");
  c->addAnyStateTransition(kickLeft, 0.08f).when("KickLeft");
  c->addAnyStateTransition(kickRight, 0.08f).when("KickRight");
  // Twerk and Celebrate have no transition of their own back to riding; once entered, they are
  // left through an any-state transition.
  c->addAnyStateTransition(twerk, 0.25f).when("Twerk");
  c->addAnyStateTransition(celebrate, 0.3f).when("IsFinished");

  // These need no parameter to end. The hit and kick clips finish on the default stance, which is
  // also the first key of the riding clip, so the blend back has little to hide.
  c->addTransition(hit, riding, 0.15f).afterExitTime(0.9f);
  c->addTransition(kickLeft, riding, 0.1f).afterExitTime(0.85f);
  c->addTransition(kickRight, riding, 0.1f).afterExitTime(0.85f);

  // A lean lasts as long as its bool holds. With both bools set, a rider already leaning left
  // stays there, since both ways out need TurningLeft cleared.
  c->addTransition(riding, leanLeft, 0.25f).when("TurningLeft");
  c->addTransition(riding, leanRight, 0.25f).when("TurningRight");
  c->addTransition(leanLeft, riding, 0.25f).whenNot("TurningLeft");
  c->addTransition(leanRight, riding, 0.25f).whenNot("TurningRight");
  c->addTransition(leanLeft, leanRight, 0.3f).when("TurningRight").whenNot("TurningLeft");
  c->addTransition(leanRight, leanLeft, 0.3f).when("TurningLeft").whenNot("TurningRight");

  // The slalom mover's scripted jump: crouch on the ramp, spread the arms in the air, ride on.
  c->addTransition(riding, crouch, 0.2f).when("OnRamp").whenNot("OnGround").whenNot("OnAir");
  c->addTransition(crouch, air, 0.2f).when("OnAir");
  c->addTransition(crouch, riding, 0.2f).when("OnGround");
  c->addTransition(air, riding, 0.15f).when("OnGround");

  // Stopped is entered from Riding alone, so a rider who slows down in a lean straightens up
  // first.
  c->addTransition(riding, stopped, 0.4f).whenLess("Speed", 0.1f);
  c->addTransition(stopped, riding, 0.3f).whenGreater("Speed", 0.1f);
  return c;
}

}  // namespace

// The controller is built on the first call and kept for the life of the program. It is handed out
// as const because a change would reach every rider that shares it.
std::shared_ptr<const AnimatorController> riderController() {
  static const std::shared_ptr<const AnimatorController> controller = makeController();
  return controller;
}

// The rig comes first, because the components added to its root work on joints named beneath it.
engine::SceneObject& buildRider(engine::Runtime& runtime, engine::SceneObject& parent) {
  engine::SceneObject& root = buildRiderRig(runtime, parent);
  root.addComponent<engine::anim::Animator>(riderController());
  auto& grip = root.addComponent<engine::anim::RigConstraint>();
  // The order is the index contract of handlebarGrip(): 0 to 2 are the left upper arm, lower arm
  // and hand, 3 to 5 the same on the right.
  const std::string_view arm[] = {kLeftUpperArm,  kLeftLowerArm,  kLeftHand,
                                  kRightUpperArm, kRightLowerArm, kRightHand};
  for (int i = 0; i < 6; ++i) grip.setJointRotation(std::string(arm[i]), handlebarGrip(i));
  return root;
}

glm::vec3 handlebarGripPoint(bool left) {
  // Forward kinematics of the riding stance's first key with the grip applied, over the
  // rest offsets: the same sums the Animator and the constraint make at run time.
  const auto riding = ridingClip();
  // Joint transforms relative to the rider's root, filled in table order. A parent's entry must be
  // ready before its child reads it, which the order of kJoints guarantees.
  std::array<glm::mat4, kJoints.size()> world{};
  // Gives -1 for a name outside the table. kRoot is such a name, so the hips take their local
  // matrix as it is.
  auto indexOf = [](std::string_view name) {
    for (size_t i = 0; i < kJoints.size(); ++i)
      if (kJoints[i].name == name) return static_cast<int>(i);
    return -1;
  };
  const std::string_view arm[] = {kLeftUpperArm,  kLeftLowerArm,  kLeftHand,
                                  kRightUpperArm, kRightLowerArm, kRightHand};
  for (size_t i = 0; i < kJoints.size(); ++i) {
    engine::anim::JointPose pose;
    for (size_t t = 0; t < riding->trackCount(); ++t)
      if (riding->trackJoint(t) == kJoints[i].name) pose = riding->sample(t, 0.0f);
    // The grip replaces the clip's rotation outright, as a constraint at full weight would; the
    // sampled offset is kept.
    for (int a = 0; a < 6; ++a)
      if (arm[a] == kJoints[i].name) pose.rotation = handlebarGrip(a);
    const int parent = indexOf(kJoints[i].parent);
    // Clip offsets add to the rest offset: the hips sit at 0.95 - 0.117 = 0.833 m in the riding
    // crouch.
    const glm::mat4 local =
        engine::math::trs(kJoints[i].offset + pose.offset, pose.rotation, glm::vec3(1.0f));
    world[i] = parent < 0 ? local : world[parent] * local;
  }
  // Column 3 of a glm matrix is its translation, here the origin of the hand joint.
  return glm::vec3(world[indexOf(left ? kLeftHand : kRightHand)][3]);
}

}  // namespace content::rider
