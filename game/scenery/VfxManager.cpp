/*
 * Places and plays two child particle systems in answer to hub events subscribed in onStart.
 * Obstacle hits play at once. Kicks pass through a queue: the handler stores a place and schedules
 * a delayed call, which takes the oldest place and plays there.
 */
#include "game/scenery/VfxManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"

namespace Managers {

void VfxManager::onStart() {
  _smokeParticle = object().componentOnChild<engine::render::ParticleSystem>(0);
  _kickParticle = object().componentOnChild<engine::render::ParticleSystem>(1);
  EventManager* hub = EventManager::Instance();
  hub->ONPlayerHitObstacle.subscribe(this, &VfxManager::OnObstacleHit);
  hub->ONOpponentKicked.subscribe(this, &VfxManager::ONOpponentKicked);
}

void VfxManager::OnObstacleHit(glm::vec3 position) {
  if (!_smokeParticle) return;
  _smokeParticle->transform().setPosition(position);
  _smokeParticle->play();
}

void VfxManager::ONOpponentKicked(glm::vec3 position) {
  if (!_kickParticle) return;
  // The opponent's place at the kick: the burst does not follow it afterwards.
  const glm::vec3 at(position.x, kKickHeight, position.z);
  _kickParticle->transform().setPosition(at);
  _pendingKicks.push_back(at);
  // Each kick queues one place and one call with the same delay, so calls and places pair up in
  // order.
  callLater(&VfxManager::KickVfxDelay, kKickDelay);
}

void VfxManager::KickVfxDelay() {
  if (!_kickParticle || _pendingKicks.empty()) return;
  // The position is set again because a later kick may have moved the system: with kicks at 0 and
  // 0.2 s, the burst at 0.4 s still needs the first place.
  _kickParticle->transform().setPosition(_pendingKicks.front());
  _pendingKicks.pop_front();
  _kickParticle->play();
}

}  // namespace Managers
