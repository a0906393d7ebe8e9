#pragma once
// A scene object: name, active flag, layer, tag, transform, components and ordered children.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Component;
class Runtime;

class SceneObject : public Tracked {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  Runtime& runtime() const { return runtime_; }
  int instanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  int layer() const { return layer_; }
  void setLayer(int layer);  // 0-31
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  size_t siblingIndex() const;
  // Moves this object under `parent` (nullptr: a root of its scene), as its last child.
  void setParent(SceneObject* parent, bool keepWorld = true);
  SceneObject* findChild(std::string_view name) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), T::template frameHooksOf<T>());
    return ref;
  }

  // The first component that is a T. Components look each other up every frame (a text's
  // rect, a collider's craft), so each answer, none included, is kept until the object's list
  // of components changes: a type cast over the list once, a short scan after. Main thread
  // only, as every component step.
  template <class T>
  T* getComponent() const {
    const void* key = typeKey<T>();
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    if (!destroying_) lookups_.push_back({key, const_cast<void*>(static_cast<const void*>(found))});
    return found;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // The T on child `index` itself (not deeper), or nullptr when there is no such child or it
  // has no T. Prefabs place parts at fixed child indices; this is how a component finds one.
  template <class T>
  T* componentOnChild(size_t index) const {
    const SceneObject* c = child(index);
    return c ? c->getComponent<T>() : nullptr;
  }
  // Depth first, this object included; inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& c : children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    getComponents(out);
    for (auto& c : children_) c->getComponentsInChildren(out, includeInactive);
  }
  size_t componentCount() const { return components_.size(); }
  Component* component(size_t index) const { return components_[index].get(); }

  // Scene bookkeeping (used by the runtime).
  int sceneIndex() const;  // build index of the scene this object belongs to
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Runtime;
  friend class Component;

  void attach(std::unique_ptr<Component> component, uint8_t frameHooks);
  void forgetLookups() { lookups_.clear(); }  // the list of components changed
  // Runs creation and enable steps, or disable steps, for the subtree whose effective
  // activity changed.
  void propagateActivity(bool nowActive);

  Runtime& runtime_;
  int instanceId_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  int sceneIndex_ = 0;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;

  struct Lookup {
    const void* key;  // typeKey of the type looked up
    void* found;      // the component as a T*, or null
  };
  mutable std::vector<Lookup> lookups_;
  bool destroying_ = false;  // its components are being freed: nothing is kept
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace engine
