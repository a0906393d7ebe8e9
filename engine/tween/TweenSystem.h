#pragma once
// Advances every tween once per frame by frame time, in FramePhase::Tweens (after timed
// routines and delayed calls, before late update; see engine/core/FrameOrder.h).
//
// A tween started during a frame first advances in the next frame, so its time runs with
// game time from the moment it was made; one made between frames advances in the coming
// frame. Tweens live in a slot pool that is reused, so stepping allocates nothing once warm.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameOrder.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Component;
class Runtime;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::tween {

class TweenSystem : public RuntimeSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // The runtime's tween system, added to it on first use when the app did not add one.
  static TweenSystem& of(Runtime& runtime);
  // The current runtime's, or nullptr when there is no runtime.
  static TweenSystem* current();

  void onPhase(FramePhase phase, Runtime& runtime) override;

  size_t aliveCount() const;
  // Kills every tween whose target or link is `object`.
  void killTweensOf(const SceneObject& object, bool complete = false);
  void killAll(bool complete = false);

  // What a tween drives; the free functions in Tweens.h fill one of these.
  enum class Channel : uint8_t {
    Position,        // world or local position, masked axes
    Rotation,        // world or local rotation, to an absolute value
    EulerAngle,      // one world or local Euler angle, to an absolute value (degrees)
    RotationByAxis,  // relative turn about a local axis; composes with other tweens
    Scale,           // local scale
    Value,           // up to four floats through a getter/setter pair
    None,            // delayed call
  };
  struct Request {
    Channel channel = Channel::None;
    SceneObject* target = nullptr;
    bool local = false;
    uint8_t axisMask = 0x7;  // Position: bit i drives axis i; EulerAngle: the one axis
    glm::vec4 to{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    int valueCount = 1;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    float duration = 0.0f;
    float delay = 0.0f;
    std::function<void()> onComplete;
  };
  TweenHandle start(Request request, Runtime& runtime);

 private:
  friend class TweenHandle;
  void setEase(const TweenHandle& h, Ease ease);
  void setDelay(const TweenHandle& h, float seconds);
  void setLoops(const TweenHandle& h, int loops, LoopType type);
  void setOnComplete(const TweenHandle& h, std::function<void()> callback);
  void linkTo(const TweenHandle& h, const SceneObject& object);
  void linkTo(const TweenHandle& h, const Component& component);
  void setPaused(const TweenHandle& h, bool paused);
  void rewind(const TweenHandle& h);
  void kill(const TweenHandle& h, bool complete);
  bool isAlive(const TweenHandle& h) const;
  bool isPlaying(const TweenHandle& h) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::tween
