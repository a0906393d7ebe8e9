#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btSimplexSolverInterface.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr int kMaxSweepSamples = 64;       // a longer jump is sampled more coarsely
constexpr float kMinSweepSpacing = 0.01f;  // [Units: m]
constexpr float kSweepOverlap = 0.9f;      // sample spacing as a share of the collider's length
constexpr float kMinQueryRadius = 1e-4f;   // [Units: m]

ColliderProxy* colliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderTag ? static_cast<ColliderProxy*>(o->getUserPointer())
                                                : nullptr;
}

BodyProxy* bodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyTag ? static_cast<BodyProxy*>(o->getUserPointer())
                                            : nullptr;
}

const btCollisionObject* objectOf(const btBroadphaseProxy* p) {
  return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// A turning object's scale wobbles in the last bits; only a real change rebuilds a shape.
bool scaleChanged(const glm::vec3& now, const glm::vec3& built) {
  const glm::vec3 tolerance = 1e-4f * glm::max(glm::abs(built), glm::vec3(1.0f));
  return glm::any(glm::greaterThan(glm::abs(now - built), tolerance));
}

bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// The placement of a collider: its centre in world space, the object's world rotation.
btTransform poseOf(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center())));
}

btTransform poseOf(const Transform& t) {
  return btTransform(toBt(t.rotation()), toBt(t.position()));
}

// Dynamics only ever pairs a dynamic body with another one or with a solid collider that is
// not itself part of a dynamic body. Triggers never reach the dynamics: their overlaps come
// from contact tests run after the step.
struct DynamicsPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const btCollisionObject* a = objectOf(p0);
    const btCollisionObject* b = objectOf(p1);
    auto solidWorld = [](const btCollisionObject* o) {
      const ColliderProxy* c = colliderOf(o);
      return c && c->kind != ProxyKind::DynamicPart && !c->collider->isTrigger();
    };
    auto dynamic = [](const btCollisionObject* o) {
      const BodyProxy* body = bodyOf(o);
      return body && body->solid;
    };
    if (dynamic(a)) return dynamic(b) || solidWorld(b);
    if (dynamic(b)) return solidWorld(a);
    return false;
  }
};

int layerOf(const btCollisionObject* o) {
  if (const ColliderProxy* c = colliderOf(o)) return c->collider->object().layer();
  if (const BodyProxy* b = bodyOf(o)) return b->owner->object().layer();
  return 0;
}

// Trigger overlaps only ask whether two colliders touch, never how deep one is in the other.
// Where the library would measure the depth of a penetration it already found, this answers
// "touching" at once: the same contacts, without the cost of the depth.
struct TouchOnlySolver : btConvexPenetrationDepthSolver {
  bool calcPenDepth(btSimplexSolverInterface&, const btConvexShape*, const btConvexShape*,
                    const btTransform& a, const btTransform&, btVector3& axis, btVector3& onA,
                    btVector3& onB, btIDebugDraw*) override {
    axis = btVector3(1, 0, 0);
    onA = onB = a.getOrigin();  // depth 0: a contact, as any measured depth would be
    return true;
  }
};

// Hands every contact point of one pair test to a result callback, as the library's own pair
// test does (only the depth and the two objects are read on our side).
struct TouchResult : btManifoldResult {
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
              btCollisionWorld::ContactResultCallback& callback)
      : btManifoldResult(a, b), callback(callback) {}
  void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
    if (!(depth > 0.0f)) touched = true;
    btManifoldPoint p(point, point, normal, depth);
    callback.addSingleResult(p, m_body0Wrap, 0, -1, m_body1Wrap, 0, -1);
  }
  btCollisionWorld::ContactResultCallback& callback;
  bool touched = false;  // a contact at or below zero distance came in
};

}  // namespace

struct PhysicsWorld::Impl {
  // Layer rules are checked every step, so that a rule changed while two bodies already
  // overlap takes effect at once.
  struct LayerDispatcher : btCollisionDispatcher {
    LayerDispatcher(btCollisionConfiguration* config, const Impl& impl)
        : btCollisionDispatcher(config), impl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return btCollisionDispatcher::needsCollision(a, b) &&
             impl.layerCollides(layerOf(a), layerOf(b));
    }
    const Impl& impl;
  };

  // Colliders the given body collider overlaps and may form a trigger pair with.
  struct PairCollector : btCollisionWorld::ContactResultCallback {
    PairCollector(const Impl& impl, const ColliderProxy& self, std::vector<ColliderProxy*>& found)
        : impl(impl), self(self), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ColliderProxy* other = colliderOf(objectOf(proxy));
      return other && impl.canPair(self, *other);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > 0.0f) return 0.0f;
      const btCollisionObject* o = w0->getCollisionObject();
      if (o == self.object.get()) o = w1->getCollisionObject();
      if (ColliderProxy* other = colliderOf(o))
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
      return 0.0f;
    }
    const Impl& impl;
    const ColliderProxy& self;
    std::vector<ColliderProxy*>& found;
  };

  // A query's filter: the collider's layer in the mask, triggers only when asked.
  static bool queryAccepts(const ColliderProxy* c, uint32_t mask, QueryTriggers triggers) {
    if (!c) return false;
    if (c->collider->isTrigger() && triggers == QueryTriggers::Ignore) return false;
    return (mask >> c->collider->object().layer()) & 1u;
  }

  struct RayCollector : btCollisionWorld::ClosestRayResultCallback {
    RayCollector(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers t)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return queryAccepts(colliderOf(objectOf(proxy)), mask, triggers);
    }
    uint32_t mask;
    QueryTriggers triggers;
  };

  struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& query, std::span<Collider*> results, uint32_t mask,
                     QueryTriggers t)
        : query(query), results(results), mask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return count < results.size() && queryAccepts(colliderOf(objectOf(proxy)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > 0.0f || count >= results.size()) return 0.0f;
      const btCollisionObject* o = w0->getCollisionObject();
      if (o == &query) o = w1->getCollisionObject();
      const ColliderProxy* c = colliderOf(o);
      if (!c) return 0.0f;
      auto written = results.first(count);
      if (std::find(written.begin(), written.end(), c->collider) == written.end())
        results[count++] = c->collider;
      return 0.0f;
    }
    const btCollisionObject& query;
    std::span<Collider*> results;
    uint32_t mask;
    QueryTriggers triggers;
    size_t count = 0;
  };

  Impl()
      : dispatcher(&config, *this),
        world(&dispatcher, &broadphase, &solver, &config),
        touchDispatcher(&config),
        touchConvex(&touchSolver),
        placeholder(0.5f),
        querySphere(1.0f) {
    // The trigger tests' dispatcher: the library's algorithms, but convex pairs stop at
    // "touching" (see TouchOnlySolver).
    btCollisionAlgorithmCreateFunc* convex =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE);
    for (int a = 0; a < MAX_BROADPHASE_COLLISION_TYPES; ++a)
      for (int b = 0; b < MAX_BROADPHASE_COLLISION_TYPES; ++b) {
        if (config.getCollisionAlgorithmCreateFunc(a, b) == convex)
          touchDispatcher.registerCollisionCreateFunc(a, b, &touchConvex);
        if (config.getClosestPointsAlgorithmCreateFunc(a, b) == convex)
          touchDispatcher.registerClosestPointsCreateFunc(a, b, &touchConvex);
      }
    layerMasks.fill(kAllLayers);
    world.setGravity(toBt(gravity));
    // Only objects we moved get new bounds (we update those ourselves).
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    queryObject.setCollisionShape(&querySphere);
    moved.reserve(64);
    syncing.reserve(64);
    triggerTesters.reserve(64);
    found.reserve(64);
    swept.reserve(64);
    candidates.reserve(256);
  }

  bool layerCollides(int a, int b) const { return (layerMasks[a] >> b) & 1u; }

  // The library's contact test, minus its per-call allocation: the broadphase trees are
  // walked with a stack we keep, and each candidate is tested as a pair.
  struct LeafCollector : btDbvt::ICollide {
    explicit LeafCollector(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    void Process(const btDbvtNode* leaf) override {
      out.push_back(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    std::vector<btBroadphaseProxy*>& out;
  };
  // With `touchOnly`, pairs are tested as trigger overlaps need them (pairTouchTest).
  void contactTest(btCollisionObject& object, btCollisionWorld::ContactResultCallback& callback,
                   bool touchOnly = false) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    candidates.clear();
    LeafCollector collector(candidates);
    for (btDbvt& tree : broadphase.m_sets)
      tree.collideTVNoStackAlloc(tree.m_root, bounds, treeStack, collector);
    for (btBroadphaseProxy* proxy : candidates) {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other == &object || !callback.needsCollision(proxy)) continue;
      if (touchOnly)
        pairTouchTest(object, *other, callback);
      else
        world.contactPairTest(&object, other, callback);
    }
  }

  // What the library's convex pair test measures is the distance between the shapes' cores
  // (a box less its margin, a triangle) less both margins. Where the separating axes of the
  // two cores settle it by a clear gap, far above float error at course scale, its answer is
  // known and it is skipped: a trigger test only ever asks "touching or not".
  static constexpr float kClearGap = 0.01f;  // [Units: m]
  // Axes from two edges closer to parallel than this (the sine of their angle) are left out;
  // what they would show differs from the other axes by at most about this share of the
  // shapes' size, so an overlap is only claimed beyond that too.
  static constexpr float kParallel = 1e-3f;

  struct Core {
    btVector3 centre;
    btVector3 axes[3];  // a box's unit axes
    btVector3 half;     // a box's half extents, margin excluded
    float radius(const btVector3& n) const {
      return half[0] * std::abs(n.dot(axes[0])) + half[1] * std::abs(n.dot(axes[1])) +
             half[2] * std::abs(n.dot(axes[2]));
    }
    float size() const { return half[0] + half[1] + half[2]; }
  };
  static Core boxCore(const btBoxShape& box, const btTransform& t) {
    const btMatrix3x3& r = t.getBasis();
    return {t.getOrigin(), {r.getColumn(0), r.getColumn(1), r.getColumn(2)},
            box.getHalfExtentsWithoutMargin()};
  }

  enum class Verdict { Apart, Touching, Unsure };
  // Runs the axes one by one: the first that parts the cores by more than `apartBy` settles
  // it; cores that overlap on every axis by more than the gap (and the parallel allowance)
  // meet, and the library would find them in contact.
  struct AxisTest {
    float apartBy;
    float allowance;
    float gap = -BT_LARGE_FLOAT;  // the largest separation seen so far [Units: m]
    bool skipped = false;
    // `gapAlong(n)`: how far apart the two cores' projections onto the unit axis n lie.
    template <class Gap>
    bool apart(const btVector3& axis, Gap gapAlong) {
      const float length = axis.length();
      if (length < kParallel) {
        skipped = true;
        return false;
      }
      gap = std::max(gap, gapAlong(axis / length));
      return gap > apartBy;
    }
    Verdict verdict() const {
      if (gap > apartBy) return Verdict::Apart;
      return gap < -(kClearGap + (skipped ? allowance : 0.0f)) ? Verdict::Touching
                                                              : Verdict::Unsure;
    }
  };

  static Verdict boxesTouch(const Core& a, const Core& b, float margins) {
    const btVector3 d = b.centre - a.centre;
    AxisTest test{margins + kClearGap, kParallel * 4.0f * (a.size() + b.size())};
    auto gapAlong = [&](const btVector3& n) {
      return std::abs(n.dot(d)) - a.radius(n) - b.radius(n);
    };
    for (int i = 0; i < 3; ++i)
      if (test.apart(a.axes[i], gapAlong) || test.apart(b.axes[i], gapAlong))
        return Verdict::Apart;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (test.apart(a.axes[i].cross(b.axes[j]), gapAlong)) return Verdict::Apart;
    return test.verdict();
  }

  // A box core and a triangle (corners in the box's space too): the box's faces, the
  // triangle's normal and the crossings of their edges.
  static Verdict boxTriangleTouch(const Core& box, const btVector3* corners, float margins) {
    const btVector3 edges[3] = {corners[1] - corners[0], corners[2] - corners[1],
                                corners[0] - corners[2]};
    const float span = edges[0].length() + edges[1].length() + edges[2].length();
    AxisTest test{margins + kClearGap, kParallel * 4.0f * (box.size() + span)};
    auto gapAlong = [&](const btVector3& n) {
      const float c = n.dot(box.centre);
      const float p0 = n.dot(corners[0]), p1 = n.dot(corners[1]), p2 = n.dot(corners[2]);
      return std::max(std::min({p0, p1, p2}) - c, c - std::max({p0, p1, p2})) - box.radius(n);
    };
    for (int i = 0; i < 3; ++i)
      if (test.apart(box.axes[i], gapAlong)) return Verdict::Apart;
    if (test.apart(edges[0].cross(edges[1]), gapAlong)) return Verdict::Apart;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (test.apart(box.axes[i].cross(edges[j]), gapAlong)) return Verdict::Apart;
    return test.verdict();
  }

  // A convex collider against a triangle mesh, triangle by triangle as the library's
  // convex-concave test goes (the same triangles, tested the same way), but done at the
  // first triangle it touches: one is all a trigger pair needs.
  struct TriangleTouch : btTriangleCallback {
    TriangleTouch(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                  const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                  btPersistentManifold* manifold, TouchResult& result, float margin)
        : dispatcher(dispatcher), info(info), convex(convex), mesh(mesh), manifold(manifold),
          result(result), margin(margin) {}
    void processTriangle(btVector3* corners, int part, int index) override {
      if (result.touched || !TestTriangleAgainstAabb2(corners, lo, hi)) return;
      if (box) {
        const Verdict v = boxTriangleTouch(*box, corners, margins);
        if (v == Verdict::Apart) return;
        if (v == Verdict::Touching) {
          result.addContactPoint(btVector3(1, 0, 0), corners[0], 0.0f);
          return;
        }
      }
      btTriangleShape triangle(corners[0], corners[1], corners[2]);
      triangle.setMargin(margin);
      btCollisionObjectWrapper wrap(&mesh, &triangle, mesh.getCollisionObject(),
                                    mesh.getWorldTransform(), part, index);
      btCollisionAlgorithm* algorithm =
          dispatcher.findAlgorithm(&convex, &wrap, manifold, BT_CONTACT_POINT_ALGORITHMS);
      if (!algorithm) return;
      algorithm->processCollision(&convex, &wrap, info, &result);
      algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(algorithm);
    }
    btCollisionDispatcher& dispatcher;
    const btDispatcherInfo& info;
    const btCollisionObjectWrapper& convex;
    const btCollisionObjectWrapper& mesh;
    btPersistentManifold* manifold;
    TouchResult& result;
    float margin;
    btVector3 lo, hi;  // the convex collider's bounds in the mesh's space, with the margin
    const Core* box = nullptr;  // a box collider's core, in the mesh's space
    float margins = 0.0f;       // the box's and the triangles' [Units: m]
  };

  // The library's pair test, run on the trigger tests' dispatcher.
  void pairTouchTest(btCollisionObject& a, btCollisionObject& b,
                     btCollisionWorld::ContactResultCallback& callback) {
    if (a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        callback.m_closestDistanceThreshold == 0.0f) {
      const float margins = a.getCollisionShape()->getMargin() + b.getCollisionShape()->getMargin();
      switch (boxesTouch(boxCore(static_cast<const btBoxShape&>(*a.getCollisionShape()),
                                 a.getWorldTransform()),
                         boxCore(static_cast<const btBoxShape&>(*b.getCollisionShape()),
                                 b.getWorldTransform()),
                         margins)) {
        case Verdict::Apart: return;
        case Verdict::Touching: reportTouch(a, b, callback); return;
        case Verdict::Unsure: break;
      }
    }
    if (a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConcave() &&
        callback.m_closestDistanceThreshold == 0.0f) {
      meshTouchTest(a, b, callback);
      return;
    }
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm =
        touchDispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    TouchResult result(&wa, &wb, callback);
    result.m_closestPointDistanceThreshold = callback.m_closestDistanceThreshold;
    algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    touchDispatcher.freeCollisionAlgorithm(algorithm);
  }

  // A contact as the library's test reports one for shapes it finds touching.
  static void reportTouch(btCollisionObject& a, btCollisionObject& b,
                          btCollisionWorld::ContactResultCallback& callback) {
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    TouchResult result(&wa, &wb, callback);
    result.addContactPoint(btVector3(1, 0, 0), a.getWorldTransform().getOrigin(), 0.0f);
  }

  void meshTouchTest(btCollisionObject& a, btCollisionObject& b,
                     btCollisionWorld::ContactResultCallback& callback) {
    const auto* mesh = static_cast<const btConcaveShape*>(b.getCollisionShape());
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, mesh, &b, b.getWorldTransform(), -1, -1);
    TouchResult result(&wa, &wb, callback);
    btPersistentManifold* manifold = touchDispatcher.getNewManifold(&a, &b);
    const float margin = mesh->getMargin();
    TriangleTouch triangles(touchDispatcher, world.getDispatchInfo(), wa, wb, manifold, result,
                            margin);
    const btTransform inMesh = b.getWorldTransform().inverse() * a.getWorldTransform();
    a.getCollisionShape()->getAabb(inMesh, triangles.lo, triangles.hi);
    Core core;
    if (a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      core = boxCore(static_cast<const btBoxShape&>(*a.getCollisionShape()), inMesh);
      triangles.box = &core;
      triangles.margins = a.getCollisionShape()->getMargin() + margin;
    }
    mesh->processAllTriangles(&triangles, triangles.lo, triangles.hi);
    touchDispatcher.releaseManifold(manifold);
  }

  bool hasDynamicBodies() const {
    return std::any_of(bodies.begin(), bodies.end(), [](const BodyProxy* b) { return b->body != nullptr; });
  }

  // One library step when nothing in the world is dynamic: what such a step changes, and
  // nothing else, in the same order. Kinematic objects keep their motion, active objects get
  // their bounds again and the broadphase runs its update, so its trees (and with them the
  // order in which queries and trigger tests meet colliders) come out as a full step leaves
  // them. Islands, solver and integration would only visit every static collider to find
  // nothing to do.
  void stepWithoutDynamics(float dt) {
    if (activeStale) {
      active.clear();
      const btCollisionObjectArray& objects = world.getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive()) active.push_back(objects[i]);
      activeStale = false;
    }
    for (btCollisionObject* o : active)
      if (btRigidBody* body = btRigidBody::upcast(o);
          body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(dt);
    btDispatcherInfo& info = world.getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    for (btCollisionObject* o : active) world.updateSingleAabb(o);
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), info, &dispatcher);
  }

  bool canPair(const ColliderProxy& self, const ColliderProxy& other) const {
    if (&self == &other) return false;
    if (!self.collider->isTrigger() && !other.collider->isTrigger()) return false;
    if (other.body && other.body == self.body) return false;
    return layerCollides(self.collider->object().layer(), other.collider->object().layer());
  }

  static SceneObject* bodyObject(const ColliderProxy& p) {
    return p.body ? &p.body->owner->object() : nullptr;
  }

  // --- Colliders ---------------------------------------------------------------------------

  void place(ColliderProxy& p) {
    p.lastWorld = p.collider->transform().localToWorld();
    p.placed = true;
    p.object->setWorldTransform(poseOf(*p.collider));
  }

  void buildShape(ColliderProxy& p);  // needs Collider's private builder: defined below

  // Takes the collider out of the library's world and out of its body's compound.
  void unbind(ColliderProxy& p) {
    triggerTestersStale = activeStale = true;
    if (p.inWorld) {
      world.removeRigidBody(p.object.get());
      p.inWorld = false;
    }
    if (BodyProxy* b = p.body) {
      std::erase(b->parts, &p);
      p.body = nullptr;
      rebuildCompound(*b);
    }
  }

  // Puts the collider into the world as a part of `body` (or as a static collider).
  void bind(ColliderProxy& p, BodyProxy* body) {
    unbind(p);
    triggerTestersStale = activeStale = true;
    p.body = body;
    p.kind = !body                        ? ProxyKind::Static
             : body->owner->isKinematic() ? ProxyKind::Kinematic
                                          : ProxyKind::DynamicPart;
    int flags = p.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= p.kind == ProxyKind::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                            : btCollisionObject::CF_STATIC_OBJECT;
    if (p.collider->isTrigger() || p.kind == ProxyKind::DynamicPart)
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    place(p);
    // A fresh placement is no move: no derived velocity, no sweep from the old place.
    p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    p.object->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    p.object->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    p.startSweepHere = true;
    if (p.shape.shape) {
      world.addRigidBody(p.object.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
      if (p.kind == ProxyKind::Kinematic) p.object->forceActivationState(DISABLE_DEACTIVATION);
      p.inWorld = true;
    }
    if (body) {
      body->parts.push_back(&p);
      rebuildCompound(*body);
    }
  }

  BodyProxy* findBody(const Collider& c) const;  // defined below (Rigidbody internals)

  // --- Bodies ------------------------------------------------------------------------------

  void rebuildCompound(BodyProxy& b) {
    if (!b.body) return;
    activeStale = true;
    if (b.inWorld) {
      world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    auto compound = std::make_unique<btCompoundShape>();
    const btTransform toBody = poseOf(b.owner->transform()).inverse();
    for (ColliderProxy* part : b.parts) {
      if (part->kind != ProxyKind::DynamicPart || part->collider->isTrigger() || !part->shape.shape)
        continue;
      if (part->shape.concave) {
        log::warning("mesh collider on '" + part->collider->object().name() +
                     "' is left out of its dynamic body's shape");
        continue;
      }
      compound->addChildShape(toBody * poseOf(*part->collider), part->shape.shape.get());
    }
    b.solid = compound->getNumChildShapes() > 0;
    b.body->setCollisionShape(b.solid ? static_cast<btCollisionShape*>(compound.get())
                                      : &placeholder);
    b.compound = std::move(compound);
    applySettings(b);
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                       btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    applyGravity(b);  // adding a body resets its gravity
  }

  void applySettings(BodyProxy& b);  // Rigidbody internals: defined below
  void applyGravity(BodyProxy& b);

  void createDynamic(BodyProxy& b) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &placeholder);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    const btTransform pose = poseOf(b.owner->transform());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.lastWritten = b.owner->transform().localToWorld();
    rebuildCompound(b);
  }

  // --- State -------------------------------------------------------------------------------

  btDefaultCollisionConfiguration config;
  LayerDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  TouchOnlySolver touchSolver;
  btCollisionDispatcher touchDispatcher;  // trigger tests only; never holds a manifold
  btConvexConvexAlgorithm::CreateFunc touchConvex;
  DynamicsPairFilter pairFilter;
  btSphereShape placeholder;  // the shape of a dynamic body without solid colliders
  btSphereShape querySphere;
  btCollisionObject queryObject;

  std::vector<ColliderProxy*> proxies;
  std::vector<BodyProxy*> bodies;
  // Colliders whose transforms moved since they were last placed; the walls and the rest of
  // what never moves stay off it, so a step or a query costs what moved, not the scene.
  std::vector<ColliderProxy*> moved;
  std::vector<ColliderProxy*> syncing;  // the list being placed
  // Colliders with a body, in world order: the ones that look for trigger pairs.
  std::vector<ColliderProxy*> triggerTesters;
  bool triggerTestersStale = true;
  // Objects the library counts as active (the kinematic colliders), in world order, for a
  // step without dynamics; rebuilt when a collider enters or leaves the world.
  std::vector<btCollisionObject*> active;
  bool activeStale = true;
  std::vector<ColliderProxy*> found;  // contact test scratch: at the current pose
  std::vector<ColliderProxy*> swept;  // and along the way there
  std::vector<btBroadphaseProxy*> candidates;
  btAlignedObjectArray<const btDbvtNode*> treeStack;
  std::array<uint32_t, 32> layerMasks{};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  uint32_t nextRegistration = 1;
  uint64_t steps = 0;
  TriggerTracker tracker;
};

// --- Parts that touch the components' private state (PhysicsWorld is their friend) --------

namespace {

void applyBodySettings(btRigidBody& body, const Rigidbody& rb, float mass, uint32_t constraints) {
  btVector3 inertia(0, 0, 0);
  body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  body.setDamping(0.0f, 0.0f);  // drag is ours, applied before each step
  auto factor = [constraints](uint32_t x, uint32_t y, uint32_t z) {
    return btVector3((constraints & x) ? 0.0f : 1.0f, (constraints & y) ? 0.0f : 1.0f,
                     (constraints & z) ? 0.0f : 1.0f);
  };
  body.setLinearFactor(factor(kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  body.setAngularFactor(factor(kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
  (void)rb;
}

}  // namespace

void PhysicsWorld::Impl::applySettings(BodyProxy& b) {
  applyBodySettings(*b.body, *b.owner, b.owner->mass(), b.owner->constraints());
}

void PhysicsWorld::Impl::applyGravity(BodyProxy& b) {
  b.body->setGravity(b.owner->useGravity() ? toBt(gravity) : btVector3(0, 0, 0));
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  Impl& m = *impl_;
  for (ColliderProxy* p : m.proxies) {
    p->collider->transform().removeWatcher(*p);
    if (p->inWorld) m.world.removeRigidBody(p->object.get());
    p->collider->proxy_ = nullptr;
    p->collider->world_ = nullptr;
    p->collider->registration_ = 0;
    delete p;
  }
  for (BodyProxy* b : m.bodies) {
    if (b->inWorld) m.world.removeRigidBody(b->body.get());
    b->owner->proxy_ = nullptr;
    b->owner->world_ = nullptr;
    delete b;
  }
  m.proxies.clear();
  m.bodies.clear();
}

PhysicsWorld& PhysicsWorld::of(Runtime& runtime) {
  if (PhysicsWorld* w = runtime.system<PhysicsWorld>()) return *w;
  return runtime.addSystem<PhysicsWorld>();
}

void PhysicsWorld::Impl::buildShape(ColliderProxy& p) {
  p.shape = ShapeBuild{};
  p.scale = p.collider->transform().lossyScale();
  p.collider->buildShape(p.shape, p.scale);
  p.object->setCollisionShape(p.shape.shape.get());
  p.halfExtents.setZero();
  if (p.shape.shape) {
    btVector3 lo, hi;
    p.shape.shape->getAabb(btTransform::getIdentity(), lo, hi);
    p.halfExtents = 0.5f * (hi - lo);
  }
}

BodyProxy* PhysicsWorld::Impl::findBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (const Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->proxy_) return rb->proxy_;
  return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.proxy_) return;
  Impl& m = *impl_;
  auto* p = new ColliderProxy;
  p->collider = &c;
  p->moved = &m.moved;
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
  p->object = std::make_unique<btRigidBody>(info);
  p->object->setUserIndex(kColliderTag);
  p->object->setUserPointer(p);
  m.buildShape(*p);
  p->index = m.proxies.size();
  m.proxies.push_back(p);
  c.proxy_ = p;
  c.registration_ = m.nextRegistration++;
  BodyProxy* body = m.findBody(c);
  c.attachedBody_ = body ? body->owner : nullptr;
  m.bind(*p, body);  // places it: from here on only a move of its transform makes it stale
  c.transform().addWatcher(*p);
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  Impl& m = *impl_;
  c.transform().removeWatcher(*p);
  if (p->queued) std::erase(m.moved, p);
  m.unbind(*p);
  m.proxies[p->index] = m.proxies.back();
  m.proxies[p->index]->index = p->index;
  m.proxies.pop_back();
  const uint32_t registration = c.registration_;
  c.proxy_ = nullptr;
  c.registration_ = 0;
  delete p;
  m.tracker.removeCollider(registration);  // exits at once, while both sides exist
}

void PhysicsWorld::rebindCollider(Collider& c) {
  if (ColliderProxy* p = c.proxy_) impl_->bind(*p, p->body);
}

void PhysicsWorld::reshapeCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  BodyProxy* body = p->body;
  impl_->unbind(*p);  // before the old shape goes: the world and the compound point at it
  impl_->buildShape(*p);
  impl_->bind(*p, body);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.proxy_) return;
  Impl& m = *impl_;
  auto* b = new BodyProxy;
  b->owner = &rb;
  b->index = m.bodies.size();
  m.bodies.push_back(b);
  rb.proxy_ = b;
  rb.settingsDirty_ = false;
  if (!rb.kinematic_) {
    m.createDynamic(*b);
    rb.velocitySet_ = true;  // a body enabled again keeps its velocities
  }
  for (ColliderProxy* p : m.proxies) {
    BodyProxy* body = m.findBody(*p->collider);
    if (body != p->body) {
      p->collider->attachedBody_ = body ? body->owner : nullptr;
      m.bind(*p, body);
    }
  }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  Impl& m = *impl_;
  rb.proxy_ = nullptr;
  if (b->inWorld) m.world.removeRigidBody(b->body.get());
  b->inWorld = false;
  m.activeStale = true;
  b->body.reset();
  m.bodies[b->index] = m.bodies.back();
  m.bodies[b->index]->index = b->index;
  m.bodies.pop_back();
  // Its colliders go to the next body up, or become static.
  std::vector<ColliderProxy*> parts = std::move(b->parts);
  for (ColliderProxy* p : parts) {
    p->body = nullptr;
    BodyProxy* body = m.findBody(*p->collider);
    p->collider->attachedBody_ = body ? body->owner : nullptr;
    m.bind(*p, body);
  }
  delete b;
}

// --- Settings ------------------------------------------------------------------------------

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) {
    log::error("layer collision rule " + std::to_string(a) + "/" + std::to_string(b) +
               " is outside layers 0-31");
    return;
  }
  auto set = [collide](uint32_t& mask, int bit) {
    mask = collide ? (mask | (1u << bit)) : (mask & ~(1u << bit));
  };
  set(impl_->layerMasks[a], b);
  set(impl_->layerMasks[b], a);
}

bool PhysicsWorld::layerCollides(int a, int b) const {
  return validLayer(a) && validLayer(b) && impl_->layerCollides(a, b);
}

uint64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->proxies.size();
}

size_t PhysicsWorld::movedColliderCount() const {
  return impl_->moved.size();
}

size_t PhysicsWorld::activePairCount() const {
  return impl_->tracker.activeCount();
}

// --- The step ------------------------------------------------------------------------------

void PhysicsWorld::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase == FramePhase::PhysicsStep)
    step(runtime.time().fixedDeltaTime);
  else if (phase == FramePhase::PhysicsCallbacks)
    impl_->tracker.deliver();
}

void PhysicsWorld::onSceneUnloaded(Runtime&) {
  // Every collider of the old scene has left through onDisable; nothing may linger.
  impl_->tracker.clear();
}

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0.0f)) return;
  syncPoses();
  beforeDynamics(dt);
  if (m.hasDynamicBodies()) {
    m.world.stepSimulation(dt, /*maxSubSteps=*/0);  // exactly one step of dt
    m.activeStale = true;  // bodies may have woken or gone to sleep
  } else
    m.stepWithoutDynamics(dt);
  afterDynamics();  // also moves the colliders of dynamic bodies to their new poses
  detectTriggers();
  ++m.steps;
}

void PhysicsWorld::syncPoses() {
  Impl& m = *impl_;
  if (m.moved.empty()) return;
  // In world order, as a sweep over every collider would place them: the broadphase's tree,
  // and with it the order of query results, depends on the order of its updates.
  m.syncing.swap(m.moved);
  std::sort(m.syncing.begin(), m.syncing.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
  for (ColliderProxy* moved : m.syncing) {
    ColliderProxy& p = *moved;
    p.queued = false;
    const Transform& t = p.collider->transform();
    const glm::mat4& world = t.localToWorld();
    if (p.placed && world == p.lastWorld) continue;
    if (scaleChanged(t.lossyScale(), p.scale)) {
      reshapeCollider(*p.collider);
      continue;
    }
    m.place(p);
    if (p.inWorld) m.world.updateSingleAabb(p.object.get());
  }
  m.syncing.clear();
}

void PhysicsWorld::beforeDynamics(float dt) {
  Impl& m = *impl_;
  for (BodyProxy* b : m.bodies) {
    Rigidbody& rb = *b->owner;
    const Transform& t = rb.transform();
    if (rb.teleported_)
      for (ColliderProxy* p : b->parts) {
        p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
        p->startSweepHere = true;
      }
    if (!b->body) {
      // Kinematic: the game moved it; its velocity is what that move amounts to.
      const glm::vec3 position = t.position();
      const glm::quat rotation = t.rotation();
      rb.velocity_ = glm::vec3(0.0f);
      rb.angularVelocity_ = glm::vec3(0.0f);
      if (b->hasLast && !rb.teleported_) {
        rb.velocity_ = (position - b->lastPosition) / dt;
        glm::quat turn = rotation * glm::inverse(b->lastRotation);
        if (turn.w < 0.0f) turn = -turn;
        const glm::vec3 axis(turn.x, turn.y, turn.z);
        const float sinHalf = glm::length(axis);
        if (sinHalf > 1e-7f)
          rb.angularVelocity_ = axis / sinHalf * (2.0f * std::atan2(sinHalf, turn.w) / dt);
      }
      b->lastPosition = position;
      b->lastRotation = rotation;
      b->hasLast = true;
      rb.teleported_ = false;
      continue;
    }
    btRigidBody& body = *b->body;
    if (rb.settingsDirty_) {
      m.applySettings(*b);
      rb.settingsDirty_ = false;
    }
    m.applyGravity(*b);
    if (rb.teleported_ || t.localToWorld() != b->lastWritten) {
      // The game placed the body: take the new pose as it is.
      const btTransform pose = poseOf(t);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
    }
    rb.teleported_ = false;
    if (rb.velocitySet_) {
      body.setLinearVelocity(toBt(rb.velocity_));
      body.setAngularVelocity(toBt(rb.angularVelocity_));
      body.activate(true);
      rb.velocitySet_ = false;
    }
    // Drag, and frozen axes: the library applies those only to forces and contacts.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() /
                           (1.0f + rb.drag_ * dt));
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor() /
                            (1.0f + rb.angularDrag_ * dt));
    // The library integrates v += F / m * dt: an acceleration goes in as a * m.
    const glm::vec3 force = rb.force_ + rb.acceleration_ * rb.mass_;
    const bool pushed = force != glm::vec3(0.0f) || rb.torque_ != glm::vec3(0.0f) ||
                        rb.angularAcceleration_ != glm::vec3(0.0f) ||
                        rb.angularImpulse_ != glm::vec3(0.0f);
    if (pushed) {
      body.activate(true);
      body.applyCentralForce(toBt(force));
      body.applyTorque(toBt(rb.torque_));
      body.applyTorqueImpulse(toBt(rb.angularImpulse_));
      body.setAngularVelocity(body.getAngularVelocity() +
                              toBt(rb.angularAcceleration_ * dt) * body.getAngularFactor());
    }
    rb.force_ = rb.acceleration_ = rb.torque_ = glm::vec3(0.0f);
    rb.angularAcceleration_ = rb.angularImpulse_ = glm::vec3(0.0f);
  }
}

void PhysicsWorld::afterDynamics() {
  Impl& m = *impl_;
  for (BodyProxy* b : m.bodies) {
    if (!b->body) continue;
    Rigidbody& rb = *b->owner;
    btRigidBody& body = *b->body;
    if (body.isActive()) {
      const btTransform& pose = body.getWorldTransform();
      rb.transform().setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
    }
    b->lastWritten = rb.transform().localToWorld();
    for (ColliderProxy* p : b->parts)
      if (p->placed && p->collider->transform().localToWorld() != p->lastWorld) {
        m.place(*p);
        if (p->inWorld) m.world.updateSingleAabb(p->object.get());
      }
    rb.velocity_ = toGlm(body.getLinearVelocity());
    rb.angularVelocity_ = toGlm(body.getAngularVelocity());
  }
}

void PhysicsWorld::detectTriggers() {
  Impl& m = *impl_;
  m.tracker.beginStep();
  if (m.triggerTestersStale) {
    m.triggerTesters.clear();
    for (ColliderProxy* p : m.proxies)
      if (p->body && p->inWorld) m.triggerTesters.push_back(p);
    m.triggerTestersStale = false;
  }
  for (ColliderProxy* tester : m.triggerTesters) {
    ColliderProxy& p = *tester;
    btRigidBody& o = *p.object;
    const btTransform current = o.getWorldTransform();
    m.found.clear();
    m.swept.clear();
    if (!p.startSweepHere) {
      // Sample the way from the last test so that nothing thin is jumped over.
      const btVector3 from = p.lastDetect.getOrigin();
      const btVector3 to = current.getOrigin();
      const btVector3 move = to - from;
      const float distance = move.length();
      // Samples closer than the collider's own length along the move leave no gap.
      const btVector3 along = distance > 0.0f
                                  ? quatRotate(current.getRotation().inverse(), move / distance)
                                  : btVector3(0, 0, 0);
      const float length = 2.0f * (std::abs(along.x()) * p.halfExtents.x() +
                                   std::abs(along.y()) * p.halfExtents.y() +
                                   std::abs(along.z()) * p.halfExtents.z());
      const float spacing = std::max(kSweepOverlap * length, kMinSweepSpacing);
      if (distance > spacing) {
        Impl::PairCollector alongTheWay(m, p, m.swept);
        const int samples =
            std::min(kMaxSweepSamples, static_cast<int>(std::ceil(distance / spacing)));
        const btQuaternion q0 = p.lastDetect.getRotation();
        const btQuaternion q1 = current.getRotation();
        for (int s = 1; s < samples; ++s) {
          const float f = static_cast<float>(s) / static_cast<float>(samples);
          o.setWorldTransform(btTransform(q0.slerp(q1, f), from.lerp(to, f)));
          m.contactTest(o, alongTheWay, /*touchOnly=*/true);
        }
        o.setWorldTransform(current);
      }
    }
    Impl::PairCollector here(m, p, m.found);
    m.contactTest(o, here, /*touchOnly=*/true);
    p.lastDetect = current;
    p.startSweepHere = false;
    // Touched only on the way: a crossing (enter now, exit next step) unless the pair was
    // already entered, in which case the collider has left it and it exits now.
    for (ColliderProxy* other : m.swept)
      if (std::find(m.found.begin(), m.found.end(), other) == m.found.end() &&
          !m.tracker.isActive(p.collider->registration_, other->collider->registration_))
        m.found.push_back(other);
    SceneObject* body = Impl::bodyObject(p);
    for (ColliderProxy* other : m.found)
      m.tracker.addOverlap(*p.collider, p.collider->registration_, body, *other->collider,
                           other->collider->registration_, Impl::bodyObject(*other));
  }
  m.tracker.endStep();
}

// --- Queries -------------------------------------------------------------------------------

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  const float length = glm::length(direction);
  if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length)) return false;
  const glm::vec3 dir = direction / length;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  syncPoses();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * maxDistance);
  Impl::RayCollector ray(from, to, layerMask, triggers);
  impl_->world.rayTest(from, to, ray);
  const ColliderProxy* p = colliderOf(ray.m_collisionObject);
  if (!ray.hasHit() || !p) return false;
  hit.point = toGlm(ray.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
  if (glm::dot(hit.normal, dir) > 0.0f) hit.normal = -hit.normal;
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.collider = p->collider;
  return true;
}

int PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                uint32_t layerMask, QueryTriggers triggers) {
  if (!(radius >= 0.0f) || results.empty() || !std::isfinite(radius)) return 0;
  Impl& m = *impl_;
  syncPoses();
  m.querySphere.setUnscaledRadius(std::max(radius, kMinQueryRadius));
  m.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  Impl::OverlapCollector overlap(m.queryObject, results, layerMask, triggers);
  m.contactTest(m.queryObject, overlap);
  return static_cast<int>(overlap.count);
}

}  // namespace engine
