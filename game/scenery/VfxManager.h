#pragma once
// Turns the player's contacts into particle effects: a smoke puff where an obstacle was hit
// and a burst where an opponent was kicked, the burst timed with the kick sound.
#include <deque>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine::render {
class ParticleSystem;
}

namespace Managers {

class VfxManager : public engine::Component {
 public:
  // [Units: s] the kick burst waits as long as the kick sound does, so both come together
  static constexpr float kKickDelay = 0.4f;
  // [Units: m] world height of the kick burst, about the riders' shoulders
  static constexpr float kKickHeight = 1.8f;

  void OnObstacleHit(glm::vec3 position);
  void ONOpponentKicked(glm::vec3 position);
  void KickVfxDelay();

 protected:
  void onStart() override;

 private:
  engine::render::ParticleSystem* _smokeParticle = nullptr;  // child 0
  engine::render::ParticleSystem* _kickParticle = nullptr;   // child 1
  // Where each kick still waiting for its burst happened: a second kick within the delay
  // must not pull the first one's burst to its own place.
  std::deque<glm::vec3> _pendingKicks;
};

}  // namespace Managers
