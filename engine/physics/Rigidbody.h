#pragma once
// A body that moves the colliders on its object and its descendants (they form one compound).
// A kinematic body is moved by the game through the object's transform and pushes dynamic
// bodies; a dynamic body is moved by the physics step, which writes its pose back into the
// transform after each step. Forces and torques gather until the next step.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyProxy;
}

enum class ForceMode {
  Force,           // [Units: N] scaled by 1 / mass, spread over the step
  Acceleration,    // [Units: m/s^2] independent of mass, spread over the step
  Impulse,         // [Units: N s] scaled by 1 / mass, at once
  VelocityChange,  // [Units: m/s] independent of mass, at once
};

// Axes a dynamic body may not move along or turn about (bit flags).
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  float mass() const { return mass_; }  // [Units: kg] [Limit: > 0]
  void setMass(float mass);
  // Linear damping: each step the velocity is divided by (1 + drag * dt).
  float drag() const { return drag_; }  // [Units: 1/s] [Limit: >= 0]
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }  // [Units: 1/s] [Limit: >= 0]
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  uint32_t constraints() const { return constraints_; }
  void setConstraints(uint32_t constraints);

  // A dynamic body's velocities as of the last step or set call; a kinematic body's are
  // derived from how far the game moved it during the last step.
  glm::vec3 velocity() const { return velocity_; }  // [Units: m/s]
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const { return angularVelocity_; }  // [Units: rad/s]
  void setAngularVelocity(const glm::vec3& velocity);

  // World axes. Ignored on kinematic bodies.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Body axes (the object's rotation).
  void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  glm::vec3 position() const;
  glm::quat rotation() const;
  // Places the body without passing through what lies between: no trigger along the way
  // fires and a kinematic body gains no velocity from the jump.
  void teleport(const glm::vec3& position, const glm::quat& rotation);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  void changed();  // structure changed (kinematic flag): the world rebinds our colliders
  void settingsChanged();

  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyProxy* proxy_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  uint32_t constraints_ = kConstraintsNone;

  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  bool velocitySet_ = false;  // velocities changed by the game since the last step
  bool teleported_ = false;
  bool settingsDirty_ = true;
  // Gathered until the next step, all in world axes.
  glm::vec3 force_{0.0f};
  glm::vec3 acceleration_{0.0f};
  glm::vec3 torque_{0.0f};
  glm::vec3 angularAcceleration_{0.0f};
  glm::vec3 angularImpulse_{0.0f};
};

}  // namespace engine
