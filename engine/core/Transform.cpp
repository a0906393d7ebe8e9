/*
 * Stores each object's local placement and derives the world one on demand. Local setters mark the
 * subtree stale; world getters go through refresh, which rebuilds from the parent's world values.
 * World setters convert their input to local values and call the local setters, so marking happens
 * in one place. The tree itself is SceneObject's: parent and children are looked up through the
 * owner.
 */
#include "engine/core/Transform.h"

#include <cassert>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Transform* Transform::child(size_t index) const {
  SceneObject* c = owner_.child(index);
  return c ? &c->transform() : nullptr;
}

size_t Transform::childCount() const {
  return owner_.childCount();
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  owner_.setParent(parent ? &parent->object() : nullptr, keepWorld);
}

void Transform::markDirty() {
  if (dirty_) return;  // a dirty transform's whole subtree is already dirty
  dirty_ = true;
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformMoved(*this);
  // The count is read once, so a watcher must not change the tree during this walk.
  for (size_t i = 0, n = owner_.childCount(); i < n; ++i) owner_.child(i)->transform().markDirty();
}

void Transform::addWatcher(TransformWatcher& watcher) {
  assert(!watcher.nextWatcher_ && watchers_ != &watcher && "a watcher watches one transform");
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

void Transform::removeWatcher(TransformWatcher& watcher) {
  // Walks the links rather than the nodes, so removing the first watcher needs no special case.
  // One that is not in the list changes nothing.
  for (TransformWatcher** w = &watchers_; *w; w = &(*w)->nextWatcher_)
    if (*w == &watcher) {
      *w = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
}

void Transform::refresh() const {
  if (!dirty_) return;
  glm::mat4 local = math::trs(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    // Asking the parent refreshes stale ancestors first. With a parent at (10,0,0) scaled by 2,
    // local (1,0,0) lands at (12,0,0).
    world_ = p->localToWorld() * local;
    // Kept apart from the matrix, whose axes also carry scale.
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  inverseFresh_ = false;
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  // A transform that is already stale would otherwise return from markDirty at once. Cleared, it
  // tells its own watchers on each set and visits its children, where the walk stops at those
  // already stale.
  dirty_ = false;  // force the subtree walk below
  markDirty();
}

void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  markDirty();
}

void Transform::setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  markDirty();
}

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  dirty_ = false;
  markDirty();
}

glm::vec3 Transform::localEulerAngles() const {
  return math::toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  setLocalRotation(math::fromEuler(d));
}

const glm::mat4& Transform::localToWorld() const {
  refresh();
  return world_;
}

const glm::mat4& Transform::worldToLocal() const {
  // Must come first: rebuilding world_ is what clears inverseFresh_. The matrix can be inverted
  // only while no scale up the chain is zero.
  refresh();
  if (!inverseFresh_) {
    inverse_ = glm::inverse(world_);
    inverseFresh_ = true;
  }
  return inverse_;
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

// Turns the world matrix back by the world rotation and reads the diagonal, so scale 3 under a
// parent of 2 gives 6. A rotated child of an unevenly scaled parent is also sheared; that part
// lies off the diagonal and is dropped.
glm::vec3 Transform::lossyScale() const {
  const glm::mat4& m = localToWorld();
  glm::quat inv = glm::inverse(rotation());
  glm::mat3 rs = glm::mat3_cast(inv) * glm::mat3(m);
  return {rs[0][0], rs[1][1], rs[2][2]};
}

void Transform::setPosition(const glm::vec3& p) {
  // The reverse of refresh: world (12,0,0) under a parent at (10,0,0) scaled by 2 is stored as
  // local (1,0,0).
  if (const Transform* par = parent())
    setLocalPosition(glm::vec3(par->worldToLocal() * glm::vec4(p, 1.0f)));
  else
    setLocalPosition(p);
}

void Transform::setRotation(const glm::quat& q) {
  if (const Transform* par = parent())
    setLocalRotation(glm::inverse(par->rotation()) * q);
  else
    setLocalRotation(q);
}

// The order does not matter, as each value depends on the parent alone, but the subtree is marked
// and this transform's watchers are told twice.
void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
  return math::toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
  setRotation(math::fromEuler(d));
}

glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
// A w of 0 leaves the translation out, where transformPoint's 1 brings it in.
glm::vec3 Transform::transformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorld() * glm::vec4(v, 0.0f));
}

// A Self delta is turned but not scaled, so its length is in world units.
void Transform::translate(const glm::vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat r = math::fromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  glm::quat r = math::angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // The squared length is compared, so a target nearer than 1e-6 gives no usable direction and the
  // rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(math::lookRotation(dir, worldUp));
}

}  // namespace engine
