#pragma once
// A nitro canister: the player's craft driving through it hears the whoosh and the canister
// hides; the boost itself belongs to the craft.
#include "engine/core/Component.h"

namespace Utilities {

class NitrousOxide : public engine::Component {
 public:
  void TurnOff();

 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace Utilities
