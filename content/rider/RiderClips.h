#pragma once
// The rider's clips, all written as keyed stances of the whole body so that any two of them
// cross-fade cleanly. Angles in degrees, distances in metres, relative to the rest pose of
// RiderRig (upright, arms hanging).
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"

namespace content::rider {

struct Stance {
  float crouch = 1.0f;       // [Limit: -0.5..1.5] knee bend; 1 is the riding crouch
  float bob = 0.0f;          // [Units: m] extra hip height
  float lean = 0.0f;         // [Units: deg] body roll into a turn, positive to the left
  float bend = 0.0f;         // [Units: deg] extra forward bend of the back (negative: backward)
  float hipsPitch = 0.0f;    // [Units: deg] pelvis tilt, positive pushes the bottom out
  float hipsBack = 0.0f;     // [Units: m] pelvis pushed backward
  float head = 0.0f;         // [Units: deg] head pitch, positive looks down
  float leftLegOut = 0.0f;   // [Units: deg] [Limit: 0..90] left leg swung out sideways
  float rightLegOut = 0.0f;  // [Units: deg] [Limit: 0..90]
  float armsUp = 0.0f;       // [Limit: 0..1] 0 hands on the bar, 1 arms raised
  float armsOut = 0.0f;      // [Limit: 0..1] arms spread for balance
};

// Adds one key of every joint at `time`.
void keyStance(engine::anim::AnimationClip& clip, float time, const Stance& stance);

std::shared_ptr<engine::anim::AnimationClip> ridingClip();  // idle, a subtle bob
std::shared_ptr<engine::anim::AnimationClip> leanClip(bool left);
std::shared_ptr<engine::anim::AnimationClip> kickClip(bool left);  // a leg out and back
std::shared_ptr<engine::anim::AnimationClip> twerkClip();          // the victory dance
std::shared_ptr<engine::anim::AnimationClip> hitClip();            // knocked back, recovering
std::shared_ptr<engine::anim::AnimationClip> crouchClip();         // on the ramp
std::shared_ptr<engine::anim::AnimationClip> airClip();            // in the air
std::shared_ptr<engine::anim::AnimationClip> celebrateClip();      // past the finish
std::shared_ptr<engine::anim::AnimationClip> stoppedClip();        // at a standstill

// Local rotations of the arm joints that put the hands on the handlebar, for the rig
// constraint; index 0..5: left upper, lower, hand, right upper, lower, hand.
glm::quat handlebarGrip(int joint);

}  // namespace content::rider
