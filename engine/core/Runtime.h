#pragma once
// The runtime: owns the scene objects, the frame loop, the clock, routines, delayed calls
// and the services. One runtime is current at a time (the app's, or a test's).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool hasCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return calls_; }

  // Loads build index `index` at once (the first scene of a run) or, during a frame, at
  // the end of it.
  void start(int sceneIndex);
  // The first scene, loaded as another run loaded it at the end of its frame `loadFrame`, its
  // clock then at `time` with its last fixed step at `fixedTime`: the next frame is the one
  // after and advances game time as that run's did. A replay of a race that came late in its
  // run starts so, and plays it the same.
  void startAt(int sceneIndex, double time, double fixedTime, uint64_t loadFrame);
  // Between frames of a run: loads `sceneIndex` with the clock back at 0, as a new run starts
  // it (objects kept across scenes stay). A replay seeking backwards plays its race again so.
  void restart(int sceneIndex);

  // Between frames, whoever drives the loop asks this (if set) for the coming frame's time
  // step, given the one it measured; false ends the run. A run playing recorded frames (a
  // replay) sets it.
  using FrameSource = std::function<bool(float measured, float& frameSeconds)>;
  void setFrameSource(FrameSource source) { frameSource_ = std::move(source); }
  const FrameSource& frameSource() const { return frameSource_; }
  void runFrame(float frameSeconds);
  // Pauses or resumes game time from the next frame on (see FrameOrder.h). Games decide when;
  // the runtime never pauses on its own.
  void setPaused(bool paused) { pauseRequested_ = paused; }
  bool paused() const { return pauseRequested_; }  // as asked; time().paused: this frame
  // Whether frames are presented (drawn). A run that presents nothing (headless) skips the
  // presentation step of every frame (FrameOrder.h, step 13); the race is the same either way.
  void setPresenting(bool presenting) { presenting_ = presenting; }
  bool presenting() const { return presenting_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Application quit: quit hooks, then every object is destroyed. Idempotent.
  void shutdown();

  // Objects. A new root object joins the active scene.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  void destroy(SceneObject& object);  // at the end of the frame
  void destroy(Component& component);
  void keepAcrossScenes(SceneObject& object);
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return roots_[i].get(); }
  SceneObject* findObject(std::string_view name) const;

  // Components of type T on active objects, in creation order. Lookups are cached per type
  // until a component is added or removed, so per-frame queries stay cheap.
  template <class T>
  T* findComponent() const {
    for (const Match& m : matches<T>())
      if (live(*m.component)) return static_cast<T*>(m.typed);
    return nullptr;
  }
  template <class T>
  void findComponents(std::vector<T*>& out) const {
    for (const Match& m : matches<T>())
      if (live(*m.component)) out.push_back(static_cast<T*>(m.typed));
  }
  // The same components, visited in place: a per-frame query that needs no list of its own.
  template <class T, class Visit>
  void forEachComponent(Visit&& visit) const {
    for (const Match& m : matches<T>())
      if (live(*m.component)) visit(static_cast<T*>(m.typed));
  }

  // While a build scope is open, creation steps wait until it closes, so that a scene or a
  // prefab is complete before any of its components runs (as after a scene load).
  class BuildScope {
   public:
    explicit BuildScope(Runtime& r) : r_(r) { ++r_.buildDepth_; }
    ~BuildScope() { r_.closeBuild(); }

   private:
    Runtime& r_;
  };

  // Services, looked up by type; driven in the order they were added.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemsByType_[typeKey<T>()] = &ref;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeKey<T>());
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Data assets by type and name; they live as long as the runtime.
  template <class T>
  AssetRegistry<T>& assets() {
    auto& slot = assets_[typeid(T)];
    if (!slot) slot = std::make_shared<AssetRegistry<T>>();
    return *static_cast<AssetRegistry<T>*>(slot.get());
  }

  using SceneLoadedObserver = std::function<void(int buildIndex)>;
  void addSceneLoadedObserver(SceneLoadedObserver observer) {
    sceneObservers_.push_back(std::move(observer));
  }
  using QuitHook = std::function<void()>;
  void addQuitHook(QuitHook hook) { quitHooks_.push_back(std::move(hook)); }

  size_t liveComponentCount() const { return components_.size() - holes_; }

 private:
  friend class SceneObject;
  friend class Component;

  struct Match {
    Component* component;
    void* typed;  // the same object as a T*
  };
  struct MatchCache {
    uint64_t generation = 0;
    std::vector<Match> matches;
  };
  template <class T>
  const std::vector<Match>& matches() const {
    MatchCache& cache = findCache_[typeKey<T>()];
    if (cache.generation != componentsGeneration_) {
      cache.matches.clear();
      for (Component* c : components_)
        if (c)
          if (T* t = dynamic_cast<T*>(c)) cache.matches.push_back({c, t});
      cache.generation = componentsGeneration_;
    }
    return cache.matches;
  }
  static bool live(const Component& c) {
    return !c.destroyPending_ && !c.object().destroyPending() && c.object().activeInHierarchy();
  }

  void registerComponent(Component& c);
  void activate(Component& c);  // creation step (once) and enable step
  void deactivate(Component& c, bool stopRoutines);
  void runPendingStarts();
  template <class Call>
  void runHook(FrameHook hook, Call call);
  void runPhase(FramePhase phase);
  void runPausedFrameEnd();  // steps 12, 14, 15 and 16 of a paused frame
  void endFrame();           // step 16
  void processDestroys();
  void performLoad(int index);
  void closeBuild();
  void teardown(SceneObject& object);  // disable + destroy steps, whole subtree
  void disableTree(SceneObject& object);
  void markDestroyPending(SceneObject& object);
  void destroySteps(SceneObject& object);
  void destroySteps(Component& c);
  void unregister(Component& c);
  std::unique_ptr<SceneObject> detach(SceneObject& object);
  void eraseComponent(Component& c);

  Time time_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  DelayedCalls calls_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; freed entries are null
  // Per frame hook (FrameHook bit order), the components whose class overrides it: each a
  // subsequence of components_, null where components_ is.
  std::array<std::vector<Component*>, kFrameHookCount> hookLists_;
  size_t holes_ = 0;
  uint64_t componentsGeneration_ = 1;  // bumped whenever a component is added or removed
  mutable std::unordered_map<const void*, MatchCache> findCache_;  // by typeKey
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<Component>> deferred_;
  std::vector<ObjectHandle> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  std::unordered_map<const void*, RuntimeSystem*> systemsByType_;  // by typeKey
  std::unordered_map<std::type_index, std::shared_ptr<void>> assets_;
  std::vector<SceneLoadedObserver> sceneObservers_;
  std::vector<QuitHook> quitHooks_;
  FrameSource frameSource_;
  int buildDepth_ = 0;
  int nextInstanceId_ = 1;
  bool firstFrame_ = true;
  bool quitRequested_ = false;
  bool pauseRequested_ = false;
  bool presenting_ = true;
  bool shutDown_ = false;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
