/*
 * Ties a component's enable cycle to the physics world. The world sets and clears proxy_; while it
 * is null, setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  // Normally gone already through onDisable; this covers a collider freed without its steps.
  if (world_ && proxy_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return attachedBody_.get();
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  // The trigger flag affects collision flags and the body's compound, not the shape, so binding
  // again is enough.
  if (world_ && proxy_) world_->rebindCollider(*this);
}

void Collider::setCenter(const glm::vec3& center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_ && proxy_) world_->reshapeCollider(*this);
}

void Collider::onEnable() {
  world_ = &PhysicsWorld::of(runtime());
  world_->addCollider(*this);
}

void Collider::onDisable() {
  if (world_ && proxy_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
  // Does nothing after onDisable, since removeCollider has cleared proxy_.
  if (world_ && proxy_) world_->removeCollider(*this);
}

}  // namespace engine
