#pragma once
// Timed routines as C++20 coroutines. A routine runs its first pass inside the call that
// creates it and then suspends on `co_await wait(seconds)` or `co_await nextFrame()`; the
// scheduler resumes it in the first frame whose game time has reached the wait's end.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;

class Routine {
 public:
  struct promise_type {
    double resumeAt = 0.0;     // game time at which the wait ends
    uint64_t resumeFrame = 0;  // never resume in the frame that suspended
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// Awaitables. Their end times are taken from the runtime's clock when they suspend.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) {
  return {seconds};
}
inline NextFrame nextFrame() {
  return {};
}

// Identifies a started routine; stopping an ended or stopped routine does nothing.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle start(Component& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAllOf(const Component& owner);
  bool running(RoutineHandle handle) const;
  // Resumes every routine whose wait has ended, as of the frame's clock.
  void resumeDue(double now, uint64_t frame);
  size_t activeCount() const { return active_; }

 private:
  struct Entry {
    Routine::Handle coroutine;
    Handle<Component> owner;
    const Component* ownerKey = nullptr;
    uint32_t generation = 1;
    bool used = false;
    bool resuming = false;
    bool stopRequested = false;
  };
  void finish(uint32_t slot);

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> ready_;  // reused snapshot buffer
  size_t active_ = 0;
};

}  // namespace engine
