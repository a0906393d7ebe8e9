/*
 * Keeps the tree of scene objects: a parent owns its children, and a root sits in the runtime's
 * list. An object is active when its own flag and those of its ancestors are set, which is worked
 * out by climbing the tree. setActive and setParent compare that answer before and after a change;
 * when it flipped, they walk the subtree to activate or deactivate components through the runtime.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(runtime),
      instanceId_(runtime.nextInstanceId_++),
      name_(std::move(name)),
      transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then our components, so nothing outlives what it sits on.
  destroying_ = true;
  // Cached answers point into components_, so they go before the components do.
  lookups_.clear();
  children_.clear();
  components_.clear();
}

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31");
    return;
  }
  layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive ancestor both answers are false: the flag is just stored, and counts once a
  // walk from that ancestor arrives here.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) propagateActivity(now);
}

void SceneObject::propagateActivity(bool nowActive) {
  // Index loops: a hook may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive)
      runtime_.activate(c);
    else
      runtime_.deactivate(c, /*stopRoutines=*/true);
    // The nested change has already walked the subtree with the newer state; going on would apply
    // the outdated one over it.
    if (activeInHierarchy() != nowActive) return;  // a hook flipped us back
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->propagateActivity(nowActive);
}

size_t SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      log::error("cannot parent '" + name_ + "' under its own descendant");
      return;
    }
  // Read before detaching, while the old parent chain still defines placement, activity and scene.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  const bool wasActive = activeInHierarchy();
  const int scene = sceneIndex();

  std::unique_ptr<SceneObject> self = runtime_.detach(*this);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    sceneIndex_ = scene;
    runtime_.roots_.push_back(std::move(self));
  }
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    // Divides out the new parent: world scale 6 under a parent of 2 becomes local 3. Where the
    // parent's scale is 0, the world value is taken as it is.
    glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    transform_.setLocalScale({safeDiv(worldScale.x, parentScale.x),
                              safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)});
  } else {
    transform_.setLocalPosition(transform_.localPosition());  // world cache is stale
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && activeSelf_) propagateActivity(nowActive);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

int SceneObject::sceneIndex() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->sceneIndex_;
}

void SceneObject::attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
  Component& c = *component;
  c.object_ = this;
  c.frameHooks_ = frameHooks;
  components_.push_back(std::move(component));
  // Dropped before activation, since a kept null for this type would hide the new component from a
  // hook that looks for it.
  forgetLookups();
  runtime_.registerComponent(c);
  // On an inactive object this step is left to propagateActivity.
  if (activeInHierarchy()) runtime_.activate(c);
}

}  // namespace engine
