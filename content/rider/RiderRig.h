#pragma once
// The rider's skeleton: a hierarchy of named joint objects for a 1.7 m person standing on
// the deck, built at rest (upright, arms hanging). Local offsets are in metres; body meshes
// attach to these joints later.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content::rider {

inline constexpr std::string_view kRoot = "Rider";
inline constexpr std::string_view kHips = "Hips";
inline constexpr std::string_view kSpine = "Spine";
inline constexpr std::string_view kChest = "Chest";
inline constexpr std::string_view kNeck = "Neck";
inline constexpr std::string_view kHead = "Head";
inline constexpr std::string_view kLeftUpperArm = "LeftUpperArm";
inline constexpr std::string_view kLeftLowerArm = "LeftLowerArm";
inline constexpr std::string_view kLeftHand = "LeftHand";
inline constexpr std::string_view kRightUpperArm = "RightUpperArm";
inline constexpr std::string_view kRightLowerArm = "RightLowerArm";
inline constexpr std::string_view kRightHand = "RightHand";
inline constexpr std::string_view kLeftUpperLeg = "LeftUpperLeg";
inline constexpr std::string_view kLeftLowerLeg = "LeftLowerLeg";
inline constexpr std::string_view kLeftFoot = "LeftFoot";
inline constexpr std::string_view kRightUpperLeg = "RightUpperLeg";
inline constexpr std::string_view kRightLowerLeg = "RightLowerLeg";
inline constexpr std::string_view kRightFoot = "RightFoot";

struct JointDefinition {
  std::string_view name;
  std::string_view parent;  // kRoot for the hips
  glm::vec3 offset;         // [Units: m] rest position in the parent's frame
};

// Parents before children.
extern const std::array<JointDefinition, 17> kJoints;

// [Units: m] top of the head above the deck, for a 1.7 m person.
inline constexpr float kHeight = 1.7f;
// [Units: m] how far above the top of the head joint the skull ends.
inline constexpr float kHeadTop = 0.12f;

// Builds the rig under `parent` and returns its root (named kRoot), placed on the deck at
// the parent's origin, facing +z.
engine::SceneObject& buildRiderRig(engine::Runtime& runtime, engine::SceneObject& parent);

}  // namespace content::rider
