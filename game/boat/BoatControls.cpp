/*
 * Reads the held keys each physics step and turns them into accelerations and torques on the
 * Rigidbody found in onStart; without one the step does nothing.
 */
#include "game/boat/BoatControls.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace Skerry {

void BoatControls::onStart() {
  RB = getComponent<engine::Rigidbody>();
}

void BoatControls::onFixedStep() {
  if (!RB) return;
  using engine::ForceMode;
  using engine::input::Key;
  const auto& input = engine::input::Input::of(runtime());
  glm::vec3 f = transform().forward();
  f.y = 0.0f;
  // A boat on its end has no level heading. Normalizing a zero vector would give NaN, so the push
  // becomes zero while the torques still act.
  f = glm::length(f) > 1e-6f ? glm::normalize(f) : glm::vec3(0.0f);
  if (input.key(Key::W)) {
    RB->addForce(f * Speed, ForceMode::Acceleration);
    RB->addRelativeTorque({-kBowLift, 0.0f, 0.0f}, ForceMode::Acceleration);
  }
  if (input.key(Key::S)) {
    RB->addForce(-f * Speed, ForceMode::Acceleration);
    RB->addRelativeTorque({-kBowLift, 0.0f, 0.0f}, ForceMode::Acceleration);
  }
  if (input.key(Key::D)) RB->addTorque(transform().up() * kTurnTorque);
  if (input.key(Key::A)) RB->addTorque(transform().up() * -kTurnTorque);
}

}  // namespace Skerry
