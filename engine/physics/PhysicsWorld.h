#pragma once
// The physics world of a runtime: colliders, bodies, trigger callbacks and queries, over a
// rigid-body library kept out of this header. Headless by nature.
//
// Each fixed step (FramePhase::PhysicsStep):
//   1. poses in: colliders whose transforms moved since they were last placed (each collider
//      watches its transform; the ones at rest cost nothing), and dynamic bodies the game
//      moved, are read from their objects' transforms. Queries do this step first too;
//   2. one dynamics step of time().fixedDeltaTime (no internal substeps);
//   3. poses out: dynamic bodies write their pose into their objects' transforms;
//   4. trigger overlaps are found from every collider that has a body. A collider that moved
//      farther than about half its own size since the last step is tested along the way too,
//      so it enters and leaves a thin trigger it crossed.
// Then (FramePhase::PhysicsCallbacks) the overlaps are compared with the last step's:
// onTriggerEnter for a new pair, onTriggerStay for a lasting one, onTriggerExit for an ended
// one, on every component (enabled or not) of both colliders' objects and of their bodies'
// objects. A pair is two colliders, at least one a trigger and at least one with a body, on
// layers that collide, not moved by the same body.
//
// When a collider leaves the world (disabled, its object deactivated or destroyed), the exits
// of its pairs are delivered at once, inside its onDisable, while both sides still exist.
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/FrameOrder.h"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;

enum class QueryTriggers { Ignore, Collide };

inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
  glm::vec3 point{0.0f};   // [Units: m] world space
  glm::vec3 normal{0.0f};  // unit, world space, facing the ray
  float distance = 0.0f;   // [Units: m] from the origin along the ray
  Collider* collider = nullptr;
};

class PhysicsWorld : public RuntimeSystem {
 public:
  // Rays longer than this are cut to it.
  static constexpr float kMaxRayDistance = 100000.0f;  // [Units: m]

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The runtime's world, added on first use.
  static PhysicsWorld& of(Runtime& runtime);

  glm::vec3 gravity() const;  // [Units: m/s^2] default (0, -9.81, 0)
  void setGravity(const glm::vec3& gravity);

  // Per-layer rules for dynamics contacts and trigger pairs (queries use their own mask).
  // Every pair of layers collides by default. Layers are 0-31.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layerCollides(int layerA, int layerB) const;

  // The first hit along the ray within maxDistance. False for a zero direction or a
  // non-positive distance. A ray that starts inside a collider does not hit it.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders touching the sphere, each once, in the order the broadphase reports them;
  // writes at most results.size() and returns how many it wrote.
  int overlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                    uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore);

  uint64_t stepCount() const;      // fixed steps simulated so far
  size_t colliderCount() const;    // colliders in the world now
  size_t activePairCount() const;  // trigger pairs entered and not yet exited
  // Colliders whose transforms moved since they were last placed; the next step or query
  // places them again, and only them.
  size_t movedColliderCount() const;

  void onPhase(FramePhase phase, Runtime& runtime) override;
  void onSceneUnloaded(Runtime& runtime) override;

 private:
  friend class Collider;
  friend class Rigidbody;

  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void rebindCollider(Collider& collider);   // trigger flag changed
  void reshapeCollider(Collider& collider);  // shape or centre changed
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void step(float dt);
  void syncPoses();  // colliders that moved follow their transforms
  void beforeDynamics(float dt);
  void afterDynamics();
  void detectTriggers();

  struct Impl;  // the library's side
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
