#pragma once
// Drives a physics boat from the keyboard, every physics step, each key on its own:
// W pushes along the boat's level heading and lifts the bow, S pushes back and lifts the bow
// too (both held: no push, twice the lift), D and A turn it right and left with a plain
// torque about its up axis.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

namespace Skerry {

class BoatControls : public engine::Component {
 public:
  float Speed = 15.0f;              // [Units: m/s^2] [Limit: >= 0] forward and back
  engine::Rigidbody* RB = nullptr;  // the body on this object, found at the start

  static constexpr float kBowLift = 1.0f;         // [Units: rad/s^2] W or S held
  static constexpr float kTurnTorque = 10000.0f;  // [Units: N m] A or D held

 protected:
  void onStart() override;
  void onFixedStep() override;
};

}  // namespace Skerry
