#pragma once
// A splash of water when the player's craft lands after a jump and when its nitro kicks in.
#include "engine/core/Component.h"

namespace engine::render {
class ParticleSystem;
}

namespace Utilities {

class WaterLensSplash : public engine::Component {
 public:
  void ONNitrousActivate(bool isActive);
  void ONPlayerOnAir(bool onAir);

 protected:
  void onStart() override;

 private:
  engine::render::ParticleSystem* _splash = nullptr;  // on this object
};

}  // namespace Utilities
