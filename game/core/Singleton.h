#pragma once
// Single-instance component base: one globally reachable instance of T that outlives scene
// loads. A duplicate brought by a later scene destroys its own object at creation.
#include "engine/core/Runtime.h"

namespace Utilities {

template <class T>
class Singleton : public engine::Component {
 public:
  // The live instance, found in the loaded scenes or created on demand; never empty.
  static T* Instance() {
    if (T* live = m_instance.get()) return live;
    engine::Runtime& runtime = engine::Runtime::current();
    if (T* found = runtime.findComponent<T>()) {
      m_instance = found;  // its creation step may not have run yet; it keeps itself then
      return found;
    }
    engine::SceneObject& object = runtime.createObject(T::kTypeName);
    T& created = object.addComponent<T>();
    if (!m_instance) m_instance = &created;
    return &created;
  }

  static bool IsInitialized() { return static_cast<bool>(m_instance); }

 protected:
  // Derived managers that extend the creation step call this first.
  void onCreate() override {
    T* self = static_cast<T*>(this);
    // An instance that finds itself already in the slot (adopted by an early Instance
    // lookup in the same scene load) keeps itself rather than destroying itself.
    if (T* live = m_instance.get(); live && live != self) {
      runtime().destroy(object());
      return;
    }
    m_instance = self;
    runtime().keepAcrossScenes(object());
  }

  void onDestroy() override {
    if (m_instance.get() == static_cast<T*>(this)) m_instance = nullptr;
  }

 private:
  static inline engine::Handle<T> m_instance;
};

}  // namespace Utilities
