#pragma once
// Base of every behaviour. The runtime calls the hooks below at fixed moments of the frame
// (see FrameOrder.h); a component that is destroyed is never called again.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
class Runtime;
struct Time;

// The per-frame hooks, as bits: the frame loop visits a component only for the hooks its
// class overrides.
enum FrameHook : uint8_t {
  kFixedStepHook = 1u << 0,
  kUpdateHook = 1u << 1,
  kLateUpdateHook = 1u << 2,
  kPresentHook = 1u << 3,
  kAllFrameHooks = kFixedStepHook | kUpdateHook | kLateUpdateHook | kPresentHook,
};
inline constexpr int kFrameHookCount = 4;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Runtime& runtime() const { return object_->runtime(); }
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* getComponent() const {
    return object_->getComponent<T>();
  }

  // Timed routines: the routine's first pass has already run when this is called (the
  // coroutine starts eagerly); the runtime resumes it once per frame after the updates.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Delayed call of one of this component's own methods; dropped if it is destroyed first.
  template <class T>
  void callLater(void (T::*method)(), float delaySeconds) {
    T* self = static_cast<T*>(this);
    scheduleCall([self, method] { (self->*method)(); }, delaySeconds, methodKey(method));
  }
  template <class T>
  void cancelCall(void (T::*method)()) {
    unscheduleCalls(methodKey(method));
  }
  void cancelAllCalls();

  // The frame hooks T overrides. One that T declares where this cannot see it (private or
  // protected, as most do) counts as overridden; only a hook T inherits from here untouched
  // is left out.
  template <class T>
  static constexpr uint8_t frameHooksOf() {
    uint8_t hooks = kAllFrameHooks;
    if constexpr (requires { &T::onFixedStep; })
      if constexpr (std::is_same_v<decltype(&T::onFixedStep), Hook>) hooks &= ~kFixedStepHook;
    if constexpr (requires { &T::onUpdate; })
      if constexpr (std::is_same_v<decltype(&T::onUpdate), Hook>) hooks &= ~kUpdateHook;
    if constexpr (requires { &T::onLateUpdate; })
      if constexpr (std::is_same_v<decltype(&T::onLateUpdate), Hook>) hooks &= ~kLateUpdateHook;
    if constexpr (requires { &T::onPresent; })
      if constexpr (std::is_same_v<decltype(&T::onPresent), Hook>) hooks &= ~kPresentHook;
    return hooks;
  }

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFixedStep() {}
  // The presentation update: work only the picture needs (props riding the drawn waves,
  // wakes, particles, ribbons). It runs after the cameras are placed and never in a run that
  // presents nothing (Runtime::setPresenting, headless): nothing the game decides may read
  // what it writes.
  virtual void onPresent() {}
  // Trigger hooks, after each physics step: enter on the first step a pair overlaps, stay on
  // every step it overlaps (the first included, right after the enter), exit on the first
  // step it no longer does.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Runtime;
  friend class SceneObject;
  friend struct ComponentHooks;

  using Hook = void (Component::*)();

  template <class M>
  static std::string methodKey(M method) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  void scheduleCall(std::function<void()> call, float delay, std::string key);
  void unscheduleCalls(const std::string& key);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // creation step has run
  bool live_ = false;     // enabled and in an active hierarchy: onEnable has run
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  uint8_t frameHooks_ = kAllFrameHooks;
  size_t registryIndex_ = 0;
  size_t hookIndex_[kFrameHookCount] = {};  // in the runtime's list per hook
};

// Lets runtime services (physics) deliver the trigger hooks.
struct ComponentHooks {
  static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
  static void triggerStay(Component& c, Collider& other) { c.onTriggerStay(other); }
  static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
};

}  // namespace engine
