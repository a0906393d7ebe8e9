#pragma once
// Switches a particle effect with the race: on at the start, off while the player is in
// the air and after the finish.
#include "engine/core/Component.h"

namespace engine::render {
class ParticleSystem;
}

namespace Utilities {

class StartOnStart : public engine::Component {
 public:
  void ForceStop();

 protected:
  void onStart() override;

 private:
  void ONLevelStart();
  void ONRaceEndStop();
  void ONPlayerOnAir(bool onAir);
  void play();
  void stopEmitting();

  engine::render::ParticleSystem* _particle = nullptr;
};

}  // namespace Utilities
