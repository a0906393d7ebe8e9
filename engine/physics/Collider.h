#pragma once
// Base of every collider. A collider takes part in the physics world while it is enabled on an
// active object: it registers in onEnable and leaves in onDisable (its trigger overlaps end with
// an exit at that moment). Its placement follows the object's world transform, its size the
// object's world scale; `center` is an offset in the object's local space.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderProxy;
struct ShapeBuild;
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (onTriggerEnter/Stay/Exit) and never pushes anything.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  const glm::vec3& center() const { return center_; }  // [Units: m, local space]
  void setCenter(const glm::vec3& center);

  // The body that moves this collider: a Rigidbody on this object or its nearest ancestor
  // with one, as bound at the last registration or body change; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // True while the collider is part of the physics world.
  bool isRegistered() const { return proxy_ != nullptr; }
  // Changes each time the collider joins the world; 0 while it is out of it.
  uint32_t registration() const { return registration_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Concrete colliders call this when their shape parameters change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  // Builds the collision shape for the given world scale; leaves `out` empty when the
  // collider has nothing to collide with (a mesh without triangles).
  virtual void buildShape(physics_detail::ShapeBuild& out, const glm::vec3& scale) const = 0;

  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderProxy* proxy_ = nullptr;
  Handle<Rigidbody> attachedBody_;
  glm::vec3 center_{0.0f};
  uint32_t registration_ = 0;
  bool trigger_ = false;
};

}  // namespace engine
