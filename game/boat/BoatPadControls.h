#pragma once
// Drives a boat's Engine from the first gamepad, every physics step: the right trigger (or
// the left stick pushed forward) is the throttle, the left stick's x the turn. Nothing
// happens while no pad is connected or the stick rests.
#include "engine/core/Component.h"

namespace Skerry {

class Engine;

class BoatPadControls : public engine::Component {
 public:
  Engine* boatEngine = nullptr;  // scene value

 protected:
  void onFixedStep() override;
};

}  // namespace Skerry
