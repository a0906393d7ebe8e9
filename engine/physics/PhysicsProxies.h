#pragma once
// Internal: what the physics world keeps per collider and per body on the library's side.
// Only engine/physics sources include this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

// Tags in btCollisionObject::getUserIndex(), so that callbacks know what they look at.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

struct ShapeBuild {
  std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data a mesh shape points into
  std::unique_ptr<btCollisionShape> shape;        // declared after mesh: destroyed first
  bool concave = false;
};

enum class ProxyKind {
  Static,       // no body: placed from the transform, moved by the game if at all
  Kinematic,    // on a kinematic body: placed from the transform, pushes dynamic bodies
  DynamicPart,  // on a dynamic body: its shape is in the body's compound; this object is
                // only for queries and triggers and follows the body's pose
};

struct BodyProxy;

// Watches its collider's transform: a move puts it on the world's list of colliders to place
// again, so that a step or a query looks only at what moved.
struct ColliderProxy final : TransformWatcher {
  void transformMoved(Transform&) override {
    if (queued) return;
    queued = true;
    moved->push_back(this);
  }

  Collider* collider = nullptr;
  std::vector<ColliderProxy*>* moved = nullptr;  // the world's list
  BodyProxy* body = nullptr;
  ProxyKind kind = ProxyKind::Static;
  ShapeBuild shape;
  std::unique_ptr<btRigidBody> object;  // after shape: destroyed first
  glm::mat4 lastWorld{0.0f};            // the object's world matrix when last placed
  glm::vec3 scale{1.0f};                // world scale the shape was built for
  btTransform lastDetect;               // pose at the last trigger test (start of the next sweep)
  btVector3 halfExtents{0, 0, 0};       // [Units: m] of the shape's bounds in its own axes
  bool inWorld = false;
  bool placed = false;         // lastWorld is valid
  bool startSweepHere = true;  // no sweep from lastDetect (new, or teleported)
  bool queued = false;         // on the moved list
  size_t index = 0;            // in the world's proxy list
};

struct BodyProxy {
  Rigidbody* owner = nullptr;
  std::vector<ColliderProxy*> parts;
  // Dynamic bodies only.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool inWorld = false;
  bool solid = false;           // has shapes that take part in contacts
  glm::mat4 lastWritten{0.0f};  // the transform as the last step left it
  // Kinematic bodies: pose at the last step, for the derived velocity.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasLast = false;
  size_t index = 0;
};

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::physics_detail
