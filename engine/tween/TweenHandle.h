#pragma once
// A small, copyable reference to one tween, with the fluent set-up calls. Handles are
// generational: once the tween has finished, been killed or died with its target, every
// call on an old handle does nothing and the queries answer false, even after its slot has
// been reused by a newer tween.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::tween {

enum class LoopType {
  Restart,   // every loop is one pass from the start value to the end value
  PingPong,  // every loop is two passes: there, then back as the mirror image in time
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // Set-up; each returns the handle so calls chain. On a dead handle they do nothing.
  TweenHandle& setEase(Ease ease);
  // [Units: s] [Limit: >= 0] time before the tween starts and reads its start value.
  TweenHandle& setDelay(float seconds);
  // [Limit: >= 1, or -1 for endless] loops; a ping-pong loop goes there and back, so it
  // always ends where it started.
  TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
  // Runs once, on the main thread in the tweens phase, after the last pass has been applied.
  TweenHandle& onComplete(std::function<void()> callback);
  // Ties the tween's life to an object or component: it dies silently when that goes.
  TweenHandle& linkTo(const SceneObject& object);
  TweenHandle& linkTo(const Component& component);

  void pause();
  void play();
  // Puts the target back to the values the tween started from (a relative rotation undoes
  // its turn) and waits, paused, at the very beginning: play() runs it again, delay included.
  void rewind();
  // Stops the tween. With complete, it first jumps to its final value and runs its callback.
  void kill(bool complete = false);

  bool isAlive() const;
  bool isPlaying() const;  // alive and not paused

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class TweenSystem;
  TweenHandle(uint32_t index, uint32_t serial) : index_(index), serial_(serial) {}

  uint32_t index_ = 0;
  uint32_t serial_ = 0;  // 0: empty handle
};

}  // namespace engine::tween
