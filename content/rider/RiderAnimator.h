#pragma once
// The rider's animation controller and a ready-made rider: the rig, its Animator and the
// rig constraint that keeps the hands on the handlebar.
//
// Parameters (ids via engine::anim::parameterId):
//   "TurningLeft", "TurningRight"          bools: lean into the turn
//   "KickLeft", "KickRight"                triggers: a leg kicks out sideways and returns
//   "Twerk"                                trigger: the victory dance, until the scene ends
//   "Hit"                                  trigger: knocked back, then recovering
//   "IsFinished", "OnRamp", "OnGround", "OnAir"  bools of the slalom mover
//   "Speed"                                float, 1 by default; below 0.1 the rider stands
#include <memory>

#include <glm/glm.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content::rider {

// One shared controller for every rider.
std::shared_ptr<const engine::anim::AnimatorController> riderController();

// Builds the rig under `parent` with an Animator and a RigConstraint (weight 1: hands on the
// handlebar) on its root, and returns the root.
engine::SceneObject& buildRider(engine::Runtime& runtime, engine::SceneObject& parent);

// [Units: m] where the hands grip, relative to the rider's root (its feet, facing +z), with
// the constraint at full weight in the riding crouch; the craft's model puts its handlebar
// here.
glm::vec3 handlebarGripPoint(bool left);

}  // namespace content::rider
