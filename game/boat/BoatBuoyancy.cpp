/*
 * Each physics step carries the hull points into world space, hands them to the wave sampler under
 * this object's instance id and reads the water heights back. The depths become upward pushes,
 * summed into one force and one torque for the body. onDisable takes the points out of the sampler
 * again.
 */
#include "game/boat/BoatBuoyancy.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/water/GerstnerWavesJobs.h"

namespace Skerry {

// The buffers get their size here, so hullPoints must not grow afterwards: the step indexes them
// by its current size.
void BoatBuoyancy::onStart() {
  if (!body) body = getComponent<engine::Rigidbody>();
  _points.resize(hullPoints.size());
  _surface.assign(hullPoints.size(), glm::vec3(0.0f));
  _normals.assign(hullPoints.size(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void BoatBuoyancy::onDisable() {
  WaterSystem::GerstnerWavesJobs::RemoveSamplePoints(object().instanceId());
}

void BoatBuoyancy::onFixedStep() {
  if (!body || hullPoints.empty() || body->isKinematic()) return;
  const size_t n = hullPoints.size();
  for (size_t i = 0; i < n; ++i) {
    _points[i] = transform().transformPoint(hullPoints[i]);
    _surface[i].x = _points[i].x;  // flat water at 0 until the sampler answers
    _surface[i].z = _points[i].z;
  }
  WaterSystem::GerstnerWavesJobs::UpdateSamplePoints(_points, object().instanceId());
  WaterSystem::GerstnerWavesJobs::GetData(object().instanceId(), _surface, _normals);

  const float mass = body->mass();
  const float g = glm::length(engine::PhysicsWorld::of(runtime()).gravity());
  const glm::vec3 centre = body->position();
  const glm::vec3 v = body->velocity();
  const glm::vec3 w = body->angularVelocity();
  const float perPoint = mass / static_cast<float>(n);
  glm::vec3 force(0.0f), torque(0.0f);
  float submerged = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    // With hullDepth 0.6, a point 0.3 m under has share 0.5; at lift 2 that carries exactly its
    // part of the weight.
    const float share = std::clamp((_surface[i].y - _points[i].y) / hullDepth, 0.0f, 1.0f);
    if (share <= 0.0f) continue;
    submerged += share;
    const glm::vec3 arm = _points[i] - centre;
    // Vertical speed of the point itself: the body's own plus what its rotation adds at this arm.
    const float rise = (v + glm::cross(w, arm)).y;
    const glm::vec3 push(0.0f, perPoint * (g * lift * share - heaveDamping * rise * share), 0.0f);
    force += push;
    torque += glm::cross(arm, push);
  }
  _submerged = submerged / static_cast<float>(n);
  // The share is stored before this return, so a boat in the air reports 0; it also gets no keel
  // force.
  if (_submerged <= 0.0f) return;
  body->addForce(force);
  body->addTorque(torque);
  glm::vec3 right = transform().right();
  right.y = 0.0f;
  if (glm::length(right) > 1e-6f) {
    right = glm::normalize(right);
    // As an acceleration it does not depend on mass: keel 3, a 2 m/s slide and half the hull
    // submerged give 3 m/s^2 against the slide.
    body->addForce(-right * (glm::dot(v, right) * keel * _submerged),
                   engine::ForceMode::Acceleration);
  }
}

}  // namespace Skerry
