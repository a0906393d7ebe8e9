/*
 * Runs the game loop and keeps scene objects and components in step with it. runFrame advances the
 * clock, catches up on fixed steps, then calls the component hooks, routines, delayed calls and
 * system phases in turn; endFrame carries out the removals and scene loads that were only queued
 * during the frame. A component passes through registerComponent, activate, runPendingStarts,
 * deactivate and destroySteps, and its flags decide which hooks reach it. Since hooks may add or
 * remove almost anything, sweeps go by index, queues hold handles that are looked up again before
 * use, and removed components leave null entries until the frame's end.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
// The fixed-step clock is a sum of many small steps; without slack, rounding could push a step
// that is due into the next frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Runtime::Runtime() : previous_(gCurrent) {
  gCurrent = this;
}

Runtime::~Runtime() {
  gCurrent = this;  // hooks that run during shutdown look us up
  shutdown();
  // Systems go while this runtime is still current, so their destructors can look it up too.
  systems_.clear();
  systemsByType_.clear();
  gCurrent = previous_;
}

Runtime& Runtime::current() {
  assert(gCurrent && "no runtime");
  return *gCurrent;
}

bool Runtime::hasCurrent() {
  return gCurrent != nullptr;
}

void Runtime::start(int sceneIndex) {
  gCurrent = this;
  if (scenes_.loadScene(sceneIndex)) {
    int index = *scenes_.pending_;
    performLoad(index);
  }
}

void Runtime::startAt(int sceneIndex, double time, double fixedTime, uint64_t loadFrame) {
  time_.time = time;
  time_.fixedTime = fixedTime;
  time_.frameCount = loadFrame;
  time_.inFrame = true;  // a load during a run comes at the end of a frame
  // The next runFrame then adds its time step to the clock instead of treating it as a run's
  // opening frame. With loadFrame 120 that frame is number 121.
  firstFrame_ = false;
  start(sceneIndex);
  time_.inFrame = false;
  ++time_.frameCount;
}

void Runtime::restart(int sceneIndex) {
  time_.time = 0.0;
  time_.fixedTime = 0.0;
  time_.frameCount = 0;
  time_.inFrame = false;
  firstFrame_ = true;
  start(sceneIndex);
}

// One frame, in the order written down in FrameOrder.h.
void Runtime::runFrame(float frameSeconds) {
  gCurrent = this;
  // A negative time step becomes 0, and a long stall is cut to maximumDeltaTime, which also bounds
  // how many fixed steps the loop below has to catch up on.
  const float realDt = std::clamp(frameSeconds, 0.0f, time_.maximumDeltaTime);
  // The request is taken over only here, so time_.paused holds for the whole frame; a setPaused
  // call from a later hook counts from the next one.
  if (pauseRequested_ != time_.paused) {
    time_.paused = pauseRequested_;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onPauseChanged(time_.paused, *this);
  }
  const float dt = time_.paused ? 0.0f : realDt;
  // The opening frame plays at the starting time: at 1/60 s a frame, the first runs at 0 and the
  // second at 1/60, though both report the same deltaTime.
  if (firstFrame_)
    firstFrame_ = false;
  else
    time_.time += dt;
  time_.deltaTime = time_.frameDeltaTime = dt;
  time_.realDeltaTime = realDt;
  time_.inFrame = true;

  runPhase(FramePhase::Input);
  if (time_.paused) {
    runPausedFrameEnd();
    return;
  }
  runPendingStarts();

  // Runs as many whole steps as fit into the game time. With a step of 0.02, fixedTime 0 and time
  // 0.05, it runs at 0.02 and 0.04 and leaves the rest for later frames. The test for a positive
  // step keeps a zero step from looping forever.
  while (time_.fixedDeltaTime > 0.0f &&
         time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeSlack) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    // Code shared by fixed and frame hooks can read deltaTime in both; frameDeltaTime keeps the
    // frame's own value meanwhile.
    time_.deltaTime = time_.fixedDeltaTime;
    runHook(kFixedStepHook, [](Component& c) { c.onFixedStep(); });
    runPhase(FramePhase::PhysicsStep);
    runPhase(FramePhase::PhysicsCallbacks);
    time_.inFixedStep = false;
    time_.deltaTime = dt;
  }
  // Catches components enabled by the fixed steps or by the first round of starts, so they get
  // onStart before this frame's update.
  runPendingStarts();

  runHook(kUpdateHook, [](Component& c) { c.onUpdate(); });
  routines_.resumeDue(time_.time, time_.frameCount);
  calls_.runDue(time_.time, time_.frameCount);
  runPhase(FramePhase::Tweens);
  runHook(kLateUpdateHook, [](Component& c) { c.onLateUpdate(); });
  runPhase(FramePhase::Animation);
  runPhase(FramePhase::Cameras);
  if (presenting_) runHook(kPresentHook, [](Component& c) { c.onPresent(); });
  runPhase(FramePhase::ScheduleJobs);
  runPhase(FramePhase::Render);
  endFrame();
}

void Runtime::runPausedFrameEnd() {
  runPhase(FramePhase::Cameras);
  runPhase(FramePhase::ScheduleJobs);
  runPhase(FramePhase::Render);
  endFrame();
}

void Runtime::endFrame() {
  runPhase(FramePhase::EndOfFrame);
  processDestroys();
  // The value is copied because performLoad clears pending_ before it runs any hook; a scene
  // requested during the load thus stays pending for a later frame.
  if (auto pending = scenes_.pending_) performLoad(*pending);
  // Entries are closed up only here, when no hook sweep is under way that relies on their
  // positions. The stored indices must be rewritten with them, as unregister uses them to find a
  // component's entries. Lookup caches hold pointers, not positions, and need no refresh.
  if (holes_ > 0) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
      std::vector<Component*>& list = hookLists_[hook];
      std::erase(list, nullptr);
      for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[hook] = i;
    }
    holes_ = 0;
  }
  time_.inFrame = false;
  ++time_.frameCount;
}

// The components that override the hook, live and started, in creation order: the same calls
// as a sweep over every component. An index loop, as the list may grow during the sweep (a
// component added has not started and is skipped; one enabled or disabled is taken as it is
// when its turn comes).
template <class Call>
void Runtime::runHook(FrameHook hook, Call call) {
  // The hook is a mask with one bit set, and its bit position picks the list: mask 4 gives list 2.
  const std::vector<Component*>& list = hookLists_[std::countr_zero(unsigned{hook})];
  for (size_t i = 0; i < list.size(); ++i)
    if (Component* c = list[i]; c && c->live_ && c->started_) call(*c);
}

void Runtime::runPhase(FramePhase phase) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onPhase(phase, *this);
}

void Runtime::runPendingStarts() {
  // The count is fixed up front, so components queued by an onStart wait for the next call.
  const size_t n = pendingStarts_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c || c->started_) continue;
    if (!c->live_) {
      c->startQueued_ = false;  // queued again when it is next enabled
      continue;
    }
    // Set before the call, so that a component which disables and enables itself in onStart is not
    // queued a second time.
    c->started_ = true;
    c->onStart();
  }
  std::erase_if(pendingStarts_, [](const Handle<Component>& h) {
    Component* c = h.get();
    return !c || c->started_ || !c->startQueued_;
  });
}

void Runtime::registerComponent(Component& c) {
  c.registryIndex_ = components_.size();
  components_.push_back(&c);
  for (int hook = 0; hook < kFrameHookCount; ++hook)
    if (c.frameHooks_ & (1u << hook)) {
      c.hookIndex_[hook] = hookLists_[hook].size();
      hookLists_[hook].push_back(&c);
    }
  ++componentsGeneration_;
}

// Entries are nulled, not erased, so a sweep in progress keeps its place. The identity test makes
// a repeated call leave the lists and hole count alone.
void Runtime::unregister(Component& c) {
  if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
    components_[c.registryIndex_] = nullptr;
    for (int hook = 0; hook < kFrameHookCount; ++hook)
      if (c.frameHooks_ & (1u << hook)) hookLists_[hook][c.hookIndex_[hook]] = nullptr;
    ++holes_;
    ++componentsGeneration_;
  }
  routines_.stopAllOf(c);
  calls_.cancelAll(c);
}

// onCreate runs once, even for a component that is disabled. It may disable or destroy its own
// component, so the flags are tested again before the enable step.
void Runtime::activate(Component& c) {
  if (c.destroyPending_) return;
  if (buildDepth_ > 0) {
    deferred_.push_back(&c);
    return;
  }
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  if (c.live_ || !c.enabled_ || c.destroyPending_ || !c.object_->activeInHierarchy()) return;
  c.live_ = true;
  c.onEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

// live_ is cleared before onDisable, so a nested call stops at the test. Delayed calls are left
// alone here; destroySteps cancels them.
void Runtime::deactivate(Component& c, bool stopRoutines) {
  if (stopRoutines) routines_.stopAllOf(c);
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

void Runtime::closeBuild() {
  if (--buildDepth_ > 0) return;
  // Taken out first, because a creation step may open another build scope and fill deferred_
  // again.
  std::vector<Handle<Component>> list = std::move(deferred_);
  deferred_.clear();
  for (const Handle<Component>& h : list)
    if (Component* c = h.get(); c && c->object().activeInHierarchy()) activate(*c);
}

SceneObject& Runtime::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    object->sceneIndex_ = scenes_.active_;
    roots_.push_back(std::move(object));
  }
  return ref;
}

// Marks the whole subtree at once, so lookups pass over it for the rest of the frame. Frame hooks
// still reach its live components until endFrame.
void Runtime::markDestroyPending(SceneObject& o) {
  o.destroyPending_ = true;
  for (size_t i = 0; i < o.children_.size(); ++i) markDestroyPending(*o.children_[i]);
}

void Runtime::destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  markDestroyPending(object);
  destroyObjects_.push_back(&object);
}

void Runtime::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(&component);
}

void Runtime::keepAcrossScenes(SceneObject& object) {
  // Only roots are checked for their scene when one is unloaded, so the mark has to go on the
  // topmost parent.
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->sceneIndex_ = SceneManager::kPersistentScene;
}

SceneObject* Runtime::findObject(std::string_view name) const {
  struct Find {
    static SceneObject* run(SceneObject& o, std::string_view n) {
      if (!o.activeInHierarchy()) return nullptr;
      if (o.name() == n && !o.destroyPending()) return &o;
      for (size_t i = 0; i < o.childCount(); ++i)
        if (SceneObject* f = run(*o.child(i), n)) return f;
      return nullptr;
    }
  };
  for (auto& r : roots_)
    if (SceneObject* f = Find::run(*r, name)) return f;
  return nullptr;
}

// Hands ownership to the caller, so dropping the result frees the object and its subtree. The
// object must still be in its parent's list or among the roots.
std::unique_ptr<SceneObject> Runtime::detach(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  assert(it != list.end());
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  return owned;
}

void Runtime::destroySteps(Component& c) {
  c.destroyPending_ = true;
  routines_.stopAllOf(c);
  calls_.cancelAll(c);
  if (c.created_) c.onDestroy();
}

void Runtime::destroySteps(SceneObject& o) {
  o.destroyPending_ = true;
  for (size_t i = 0; i < o.components_.size(); ++i) destroySteps(*o.components_[i]);
  for (size_t i = 0; i < o.children_.size(); ++i) destroySteps(*o.children_[i]);
}

void Runtime::disableTree(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) deactivate(*o.components_[i], true);
  for (size_t i = 0; i < o.children_.size(); ++i) disableTree(*o.children_[i]);
}

void Runtime::teardown(SceneObject& object) {
  // Disable steps for the whole subtree first, then destroy steps, as on a scene unload.
  disableTree(object);
  destroySteps(object);
}

void Runtime::eraseComponent(Component& c) {
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  // Holds the component until the function returns: c is still used below, and its destructor then
  // runs with the list already in order.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  c.object_->forgetLookups();
}

void Runtime::processDestroys() {
  // A destroy step may destroy more; a few passes settle it.
  for (int pass = 0; pass < 8 && (!destroyComponents_.empty() || !destroyObjects_.empty());
       ++pass) {
    // Moved out so that hooks can queue further destroys while this batch is worked through; what
    // is left after eight passes waits for the next frame's end.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Handle<Component>& h : components)
      if (Component* c = h.get()) {
        deactivate(*c, true);
        destroySteps(*c);
        eraseComponent(*c);
      }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const ObjectHandle& h : objects)
      if (SceneObject* o = h.get()) {
        teardown(*o);
        // Looked up again, since the hooks run by teardown may have removed the object already.
        if ((o = h.get())) detach(*o).reset();
      }
  }
}

void Runtime::performLoad(int index) {
  scenes_.pending_.reset();
  std::vector<ObjectHandle> doomed;
  for (auto& r : roots_)
    if (r->sceneIndex_ != SceneManager::kPersistentScene) doomed.push_back(r.get());
  // Three separate sweeps: every doomed object gets its disable steps before any gets its destroy
  // steps, and none is freed until both are done, so hooks can still reach other objects of the
  // scene.
  for (const ObjectHandle& h : doomed)
    if (SceneObject* o = h.get()) disableTree(*o);
  for (const ObjectHandle& h : doomed)
    if (SceneObject* o = h.get()) destroySteps(*o);
  for (const ObjectHandle& h : doomed)
    if (SceneObject* o = h.get()) detach(*o).reset();
  for (auto& s : systems_) s->onSceneUnloaded(*this);

  // Set before the build, because createObject stamps new roots with the active scene. Observers
  // run in between, when the new scene's objects do not exist yet.
  scenes_.active_ = index;
  for (auto& observer : sceneObservers_) observer(index);
  BuildScope scope(*this);
  if (scenes_.scene(index).build) scenes_.scene(index).build(*this);
}

void Runtime::shutdown() {
  if (shutDown_) return;
  // Set before the hooks run, so a quit hook that calls shutdown again, or the destructor later,
  // does nothing more.
  shutDown_ = true;
  for (auto& hook : quitHooks_) hook();
  std::vector<ObjectHandle> all;
  for (auto& r : roots_) all.push_back(r.get());
  for (const ObjectHandle& h : all)
    if (SceneObject* o = h.get()) teardown(*o);
  roots_.clear();
  pendingStarts_.clear();
  deferred_.clear();
}

}  // namespace engine
