#pragma once
// A buoy or barrel on the course: the player's craft hitting it is reported once, and it
// vanishes. Opponents pass through.
#include "engine/core/Component.h"

namespace Utilities {

class Obstacle : public engine::Component {
 protected:
  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool _alreadyHit = false;
};

}  // namespace Utilities
