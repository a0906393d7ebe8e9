#include "content/rider/RiderClips.h"

#include <algorithm>
#include <string>

#include "content/rider/RiderRig.h"
#include "engine/core/Math.h"

namespace content::rider {
namespace {

using engine::anim::AnimationClip;

// [Units: m] how far the hips drop when the legs bend into the riding crouch, so that the
// feet stay on the deck (thigh 0.43 m at 35 degrees, shin 0.42 m at 25 degrees).
constexpr float kCrouchDrop = 0.117f;
constexpr float kThighPitch = -35.0f;  // thigh forward
constexpr float kKneeBend = 60.0f;
constexpr float kSpineLean = 9.0f;  // the back's forward lean in the crouch

struct ArmAngles {
  glm::vec3 upper, lower, hand;
};

// Side +1 for the left arm, -1 for the right: a positive roll brings a left arm inward, so
// the grip rolls the arms a little outward to a handlebar wider than the shoulders.
ArmAngles arms(const Stance& s, float side) {
  const float up = std::clamp(s.armsUp, 0.0f, 1.0f);
  const float out = std::clamp(s.armsOut, 0.0f, 1.0f);
  const float grip = std::max(0.0f, 1.0f - up - out);
  return {{-48.0f - 122.0f * up + 40.0f * out, 0.0f, side * (-8.0f - 6.0f * up - 84.0f * out)},
          {-38.0f * grip, 0.0f, 0.0f},
          {12.0f * grip, 0.0f, -side * 10.0f * grip}};
}

void key(AnimationClip& clip, std::string_view joint, float time, const glm::vec3& euler,
         const glm::vec3& offset = glm::vec3(0.0f)) {
  clip.key(joint, time, euler, offset);
}

void keyLeg(AnimationClip& clip, float time, const Stance& s, bool left) {
  const float out = std::clamp(left ? s.leftLegOut : s.rightLegOut, 0.0f, 90.0f);
  const float side = left ? -1.0f : 1.0f;  // a positive roll swings a right leg outward
  const float straighten = 1.0f - out / 90.0f;
  // The legs undo the pelvis' roll and tilt, so the feet stay planted when the body leans.
  key(clip, left ? kLeftUpperLeg : kRightUpperLeg, time,
      {kThighPitch * s.crouch - s.hipsPitch, 0.0f, side * out - s.lean * 0.4f});
  key(clip, left ? kLeftLowerLeg : kRightLowerLeg, time,
      {kKneeBend * s.crouch * straighten, 0.0f, 0.0f});
  // The foot cancels the chain's pitch (pelvis, thigh, shin) so it stays flat on the deck.
  const float chainPitch = kThighPitch * s.crouch + kKneeBend * s.crouch * straighten;
  key(clip, left ? kLeftFoot : kRightFoot, time, {-chainPitch, 0.0f, -side * out * 0.5f});
}

std::shared_ptr<AnimationClip> clip(const char* name, float length, bool looping) {
  return std::make_shared<AnimationClip>(name, length, looping);
}

}  // namespace

void keyStance(AnimationClip& c, float t, const Stance& s) {
  key(c, kHips, t, {s.hipsPitch, 0.0f, s.lean * 0.4f},
      {0.0f, s.bob - kCrouchDrop * s.crouch, -s.hipsBack});
  key(c, kSpine, t, {kSpineLean * s.crouch + 0.5f * s.bend - s.hipsPitch, 0.0f, s.lean * 0.35f});
  key(c, kChest, t, {0.5f * s.bend, 0.0f, s.lean * 0.25f});
  key(c, kNeck, t, {-0.3f * (kSpineLean * s.crouch + s.bend), 0.0f, -s.lean * 0.3f});
  key(c, kHead, t, {s.head - 0.4f * (kSpineLean * s.crouch + s.bend), 0.0f, -s.lean * 0.3f});
  const ArmAngles left = arms(s, 1.0f);
  const ArmAngles right = arms(s, -1.0f);
  key(c, kLeftUpperArm, t, left.upper);
  key(c, kLeftLowerArm, t, left.lower);
  key(c, kLeftHand, t, left.hand);
  key(c, kRightUpperArm, t, right.upper);
  key(c, kRightLowerArm, t, right.lower);
  key(c, kRightHand, t, right.hand);
  keyLeg(c, t, s, true);
  keyLeg(c, t, s, false);
}

std::shared_ptr<AnimationClip> ridingClip() {
  auto c = clip("Riding", 1.6f, true);
  keyStance(*c, 0.0f, {});
  keyStance(*c, 0.8f, {.crouch = 1.06f, .bob = -0.02f, .bend = 2.0f});
  return c;
}

std::shared_ptr<AnimationClip> leanClip(bool left) {
  const float lean = left ? 18.0f : -18.0f;
  auto c = clip(left ? "LeanLeft" : "LeanRight", 1.6f, true);
  keyStance(*c, 0.0f, {.crouch = 1.1f, .lean = lean});
  keyStance(*c, 0.8f, {.crouch = 1.16f, .bob = -0.02f, .lean = lean * 1.08f, .bend = 2.0f});
  return c;
}

std::shared_ptr<AnimationClip> kickClip(bool left) {
  auto c = clip(left ? "KickLeft" : "KickRight", 0.6f, false);
  Stance kick{.crouch = 0.8f, .lean = left ? -12.0f : 12.0f, .bend = -4.0f};
  (left ? kick.leftLegOut : kick.rightLegOut) = 70.0f;
  keyStance(*c, 0.0f, {});
  keyStance(*c, 0.18f, kick);
  keyStance(*c, 0.3f, kick);
  keyStance(*c, 0.6f, {});
  return c;
}

std::shared_ptr<AnimationClip> twerkClip() {
  auto c = clip("Twerk", 0.5f, true);
  keyStance(*c, 0.0f,
            {.crouch = 1.3f, .bend = 20.0f, .hipsPitch = 25.0f, .hipsBack = 0.05f, .armsUp = 1.0f});
  keyStance(*c, 0.25f,
            {.crouch = 1.1f, .bob = 0.03f, .bend = 10.0f, .hipsPitch = -10.0f, .armsUp = 1.0f});
  return c;
}

std::shared_ptr<AnimationClip> hitClip() {
  auto c = clip("Hit", 1.2f, false);
  keyStance(*c, 0.0f, {});
  keyStance(*c, 0.12f,
            {.crouch = 0.4f,
             .bend = -35.0f,
             .hipsBack = 0.12f,
             .head = -25.0f,
             .armsUp = 0.6f,
             .armsOut = 0.4f});
  keyStance(*c, 0.45f, {.crouch = 0.7f, .bend = -20.0f, .head = -10.0f, .armsOut = 0.5f});
  keyStance(*c, 1.2f, {});
  return c;
}

std::shared_ptr<AnimationClip> crouchClip() {
  auto c = clip("Crouch", 1.0f, true);
  keyStance(*c, 0.0f, {.crouch = 1.45f, .bend = 12.0f, .head = -8.0f});
  keyStance(*c, 0.5f, {.crouch = 1.5f, .bob = -0.01f, .bend = 13.0f, .head = -8.0f});
  return c;
}

std::shared_ptr<AnimationClip> airClip() {
  auto c = clip("Air", 1.0f, true);
  keyStance(*c, 0.0f, {.crouch = 1.2f, .bend = 5.0f, .armsOut = 0.7f});
  keyStance(*c, 0.5f, {.crouch = 1.25f, .bend = 6.0f, .armsOut = 0.8f});
  return c;
}

std::shared_ptr<AnimationClip> celebrateClip() {
  auto c = clip("Celebrate", 1.0f, true);
  keyStance(*c, 0.0f, {.crouch = 0.3f, .armsUp = 1.0f});
  keyStance(*c, 0.5f, {.crouch = 0.5f, .bob = -0.03f, .lean = 8.0f, .armsUp = 0.85f});
  return c;
}

std::shared_ptr<AnimationClip> stoppedClip() {
  auto c = clip("Stopped", 2.0f, true);
  keyStance(*c, 0.0f, {.crouch = 0.5f, .bend = 5.0f});
  keyStance(*c, 1.0f, {.crouch = 0.52f, .bob = -0.005f, .bend = 6.0f, .head = 4.0f});
  return c;
}

glm::quat handlebarGrip(int joint) {
  const ArmAngles a = arms(Stance{}, joint < 3 ? 1.0f : -1.0f);
  const glm::vec3 angles[] = {a.upper, a.lower, a.hand};
  return engine::math::fromEuler(angles[std::clamp(joint, 0, 5) % 3]);
}

}  // namespace content::rider
