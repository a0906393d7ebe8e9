/*
 * Setters and force calls only record what is asked of the body, for the physics world to read
 * from the private members it can reach as a friend. Mass, gravity and constraint changes raise a
 * dirty flag, velocities and teleports raise flags of their own, and forces add up until the next
 * step. Enabling, disabling, destruction and a change of the kinematic flag go to the world at
 * once, as a body added or removed.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  // Normally gone already through onDisable; this covers a body freed without its steps.
  if (world_ && proxy_) world_->removeBody(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
  // Rebinding takes the body out of the world and adds it again, so an unchanged flag must not get
  // that far.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  changed();
}

void Rigidbody::setMass(float mass) {
  // Impulses divide by the mass, so zero, negative and NaN input all become a tiny positive one (a
  // comparison with NaN is false).
  mass_ = mass > 0.0f ? mass : 1e-6f;
  settingsChanged();
}

void Rigidbody::setDrag(float drag) {
  // A negative drag would make the divisor 1 + drag * dt smaller than one and speed the body up.
  drag_ = std::max(drag, 0.0f);
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  settingsChanged();
}

void Rigidbody::setConstraints(uint32_t constraints) {
  constraints_ = constraints;
  settingsChanged();
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
  if (kinematic_) return;
  velocity_ = velocity;
  velocitySet_ = true;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
  if (kinematic_) return;
  angularVelocity_ = velocity;
  velocitySet_ = true;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      // With a mass of 2, an impulse of (4, 0, 0) adds (2, 0, 0), and velocity() shows it before
      // the next step.
      setVelocity(velocity_ + force / mass_);
      break;
    case ForceMode::VelocityChange:
      setVelocity(velocity_ + force);
      break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += torque;
      break;
    // The turn an impulse gives depends on the inertia, known to the step.
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      setAngularVelocity(angularVelocity_ + torque);
      break;
  }
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
  // Turned to world axes now, so a rotation made between this call and the step does not turn the
  // gathered force.
  addForce(rotation() * force, mode);
}

void Rigidbody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
  addTorque(rotation() * torque, mode);
}

glm::vec3 Rigidbody::position() const {
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
  transform().setPositionAndRotation(position, rotation);
  // The transform change alone would look like ordinary motion; the flag marks it as a jump.
  teleported_ = true;
}

void Rigidbody::onEnable() {
  world_ = &PhysicsWorld::of(runtime());
  world_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_ && proxy_) world_->removeBody(*this);
}

void Rigidbody::changed() {
  // Before the body is in the world there is nothing to rebind: onEnable adds it with the flag it
  // has by then.
  if (world_ && proxy_) {
    world_->removeBody(*this);
    world_->addBody(*this);
  }
}

void Rigidbody::settingsChanged() {
  settingsDirty_ = true;
}

}  // namespace engine
