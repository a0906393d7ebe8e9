#pragma once
// The lap line: reports each crossing by the player's craft, armed 2 s after the start and
// blind for 2 s after each crossing.
#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

namespace Utilities {

class LapTrigger : public engine::Component {
 protected:
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void ONLevelStart();
  void StartDelay();
  void PassReset();

  bool _passed = false;
  engine::BoxCollider* _collider = nullptr;
};

}  // namespace Utilities
