#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived lazily and cached until this object or an ancestor moves.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;
class Transform;

enum class Space { Self, World };

// Hears when a transform's world placement goes stale: it, or an ancestor, was set. The call
// comes once per change from an up-to-date placement to a stale one, so a watcher that wants
// the next call reads the placement (position(), localToWorld()...) after this one. It runs
// in the middle of the setter: record the change, read or move no transform. A watcher
// watches one transform at a time; services that track many objects (physics) use this to
// visit only what moved.
class TransformWatcher {
 public:
  virtual void transformMoved(Transform& transform) = 0;

 protected:
  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const;
  Transform* child(size_t index) const;
  size_t childCount() const;
  // Re-parenting; keepWorld keeps the world placement (the local values change).
  void setParent(Transform* parent, bool keepWorld = true);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  // Both at once: the subtree is marked and watchers told once (a rig's joints, every frame).
  void setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;

  const glm::mat4& localToWorld() const;
  // Kept until this transform or an ancestor moves.
  const glm::mat4& worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const;  // rotation only
  glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 transformVector(const glm::vec3& v) const;  // rotation and scale

  void translate(const glm::vec3& delta, Space space = Space::Self);
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // A watcher hears the first change after the placement was last read, so read it (or
  // expect it stale) when adding one. It must be removed before it or this transform goes.
  void addWatcher(TransformWatcher& watcher);
  void removeWatcher(TransformWatcher& watcher);

 private:
  void markDirty();
  void refresh() const;

  SceneObject& owner_;
  TransformWatcher* watchers_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  mutable bool inverseFresh_ = false;  // inverse_ is world_'s (children set their world
                                       // placements through it, many a frame)
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
