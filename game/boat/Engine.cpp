#include "game/boat/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/water/GerstnerWavesJobs.h"

namespace Skerry {
namespace {

// A direction with its height dropped, as a unit vector; zero when it points straight up or
// down (a boat on its end has no heading).
glm::vec3 level(glm::vec3 d) {
  d.y = 0.0f;
  const float length = glm::length(d);
  return length > 1e-6f ? d / length : glm::vec3(0.0f);
}

}  // namespace

void Engine::onCreate() {
  // The sound's loops are not started at a random point: the game's own random numbers stay
  // the race's, and one boat has no neighbour to sound in step with.
  _guid = object().instanceId();
}

void Engine::onEnable() {
  // Re-enabled after a disable released it: sample again.
  if (_point.empty()) _point.assign(1, glm::vec3(0.0f));
}

void Engine::onDisable() {
  WaterSystem::GerstnerWavesJobs::RemoveSamplePoints(_guid);
  _point.clear();
  _point.shrink_to_fit();
}

void Engine::onFixedStep() {
  if (RB) VelocityMag = glm::dot(RB->velocity(), RB->velocity());
  if (engineSound) engineSound->setPitch(std::max(VelocityMag * kPitchPerSpeed2, kMinPitch));
  if (_point.empty()) return;
  _point[0] = transform().transformPoint(enginePosition);
  WaterSystem::GerstnerWavesJobs::UpdateSamplePoints(_point, _guid);
  WaterSystem::GerstnerWavesJobs::GetData(_guid, _heights, _normals);
  _yHeight = _heights[0].y - _point[0].y;
}

glm::vec3 Engine::levelForward() const {
  return RB ? level(RB->transform().forward()) : glm::vec3(0.0f);
}

glm::vec3 Engine::levelRight() const {
  return RB ? level(RB->transform().right()) : glm::vec3(0.0f);
}

void Engine::Accelerate(float modifier) {
  if (!RB || !inWater()) return;
  const float m = std::clamp(modifier, 0.0f, 1.0f);
  RB->addForce(levelForward() * (m * horsePower), engine::ForceMode::Acceleration);
  RB->addRelativeTorque({-kBowLift * m, 0.0f, 0.0f}, engine::ForceMode::Acceleration);
}

void Engine::Turn(float modifier) {
  if (!RB) return;
  if (inWater()) {
    modifier = std::clamp(modifier, -1.0f, 1.0f);
    RB->addRelativeTorque({0.0f, modifier * steeringTorque, -0.5f * modifier * steeringTorque},
                          engine::ForceMode::Acceleration);
  }
  RB->addForce(-levelForward() * (std::abs(modifier) * kTurnDrag), engine::ForceMode::Acceleration);
  RB->addForce(levelRight() * (modifier * -kTurnSidePush), engine::ForceMode::Acceleration);
  _currentAngle = engine::math::smoothDampAngle(_currentAngle, -kModelYaw * modifier, _turnVel,
                                                kModelYawTime, kModelYawRate, time().deltaTime);
  transform().setLocalRotation(engine::math::fromEuler(0.0f, _currentAngle, 0.0f));
}

void Engine::TurnNonPhysics(float inputX) {
  if (!RB) return;
  RB->transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f),
                         steeringTorque * inputX * time().frameDeltaTime, engine::Space::Self);
}

}  // namespace Skerry
