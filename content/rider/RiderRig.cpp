/*
 * Holds the rest pose as a flat table of joints and turns it into a tree of scene objects in one
 * pass. Each offset is relative to the parent, so heights add up along a chain: the left foot
 * rests at 0.95 - 0.04 - 0.43 - 0.42 = 0.06 m.
 */
#include "content/rider/RiderRig.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"

namespace content::rider {

// Proportions of an adult of 1.7 m: hip joint at 0.91 m, knee 0.48 m, ankle 0.06 m,
// shoulders 1.45 m and 0.38 m apart, arm 0.55 m to the wrist.
const std::array<JointDefinition, 17> kJoints = {{
    {kHips, kRoot, {0.0f, 0.95f, 0.0f}},
    {kSpine, kHips, {0.0f, 0.10f, 0.0f}},
    {kChest, kSpine, {0.0f, 0.22f, 0.0f}},
    {kNeck, kChest, {0.0f, 0.22f, 0.0f}},
    {kHead, kNeck, {0.0f, 0.10f, 0.0f}},
    {kLeftUpperArm, kChest, {-0.19f, 0.18f, 0.0f}},
    {kLeftLowerArm, kLeftUpperArm, {0.0f, -0.29f, 0.0f}},
    {kLeftHand, kLeftLowerArm, {0.0f, -0.26f, 0.0f}},
    {kRightUpperArm, kChest, {0.19f, 0.18f, 0.0f}},
    {kRightLowerArm, kRightUpperArm, {0.0f, -0.29f, 0.0f}},
    {kRightHand, kRightLowerArm, {0.0f, -0.26f, 0.0f}},
    {kLeftUpperLeg, kHips, {-0.10f, -0.04f, 0.0f}},
    {kLeftLowerLeg, kLeftUpperLeg, {0.0f, -0.43f, 0.0f}},
    {kLeftFoot, kLeftLowerLeg, {0.0f, -0.42f, 0.0f}},
    {kRightUpperLeg, kHips, {0.10f, -0.04f, 0.0f}},
    {kRightLowerLeg, kRightUpperLeg, {0.0f, -0.43f, 0.0f}},
    {kRightFoot, kRightLowerLeg, {0.0f, -0.42f, 0.0f}},
}};

engine::SceneObject& buildRiderRig(engine::Runtime& runtime, engine::SceneObject& parent) {
  engine::SceneObject& root = runtime.createObject(std::string(kRoot), &parent);
  for (const JointDefinition& j : kJoints) {
    // The parent is found by name among the objects made so far, so a joint listed before its
    // parent would not find it. The hips ask for kRoot, the root itself.
    engine::SceneObject* p = engine::anim::Animator::findJoint(root, j.parent);
    engine::SceneObject& joint = runtime.createObject(std::string(j.name), p);
    // Just the position is set; bends come later from the clips.
    joint.transform().setLocalPosition(j.offset);
  }
  return root;
}

}  // namespace content::rider
