/*
 * Turns each kind of tween call into a filled-in TweenSystem::Request and starts it. The public
 * functions pick a channel, a space and an end value, mostly through the shared helpers move(),
 * rotate() and rotateEuler(), and both launch() overloads end in TweenSystem::start(). Tweens on a
 * Transform run in the runtime that owns its object, while value tweens and delayed calls have no
 * target and use the current runtime. No animation happens here; the returned handle is how the
 * caller adjusts or stops the tween.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

using Channel = TweenSystem::Channel;
using Request = TweenSystem::Request;

TweenHandle launch(Request request, Runtime& runtime) {
  return TweenSystem::of(runtime).start(std::move(request), runtime);
}

TweenHandle launch(Request request) {
  // Without a runtime nothing is started: the caller gets an empty handle, on which the fluent
  // calls do nothing, and the completion callback is dropped with the request.
  if (!Runtime::hasCurrent()) return {};
  return launch(std::move(request), Runtime::current());
}

// Only axes whose bit is set in axisMask are driven: 0x1 is x, 0x2 is y, 0x4 is z and 0x7 all
// three. The other components of `to` are just filler, so other tweens can move those axes
// meanwhile.
TweenHandle move(Transform& target, const glm::vec3& to, float duration, bool local,
                 uint8_t axisMask) {
  Request r;
  r.channel = Channel::Position;
  r.target = &target.object();
  r.local = local;
  r.axisMask = axisMask;
  r.to = glm::vec4(to, 0.0f);
  r.duration = duration;
  return launch(std::move(r), target.object().runtime());
}

TweenHandle rotate(Transform& target, const glm::quat& to, float duration, bool local) {
  Request r;
  r.channel = Channel::Rotation;
  r.target = &target.object();
  r.local = local;
  // Callers may pass a quaternion that is not of unit length; a rotation needs one that is.
  r.toRotation = glm::normalize(to);
  r.duration = duration;
  return launch(std::move(r), target.object().runtime());
}

// Here axisMask carries the axis index, not a bit mask as in move(): 2 means z for an Euler angle
// but y for a position. The angle travels in to.x, in degrees.
TweenHandle rotateEuler(Transform& target, int axis, float degrees, float duration, bool local) {
  Request r;
  r.channel = Channel::EulerAngle;
  r.target = &target.object();
  r.local = local;
  r.axisMask = static_cast<uint8_t>(axis);
  r.to = glm::vec4(degrees, 0.0f, 0.0f, 0.0f);
  r.duration = duration;
  return launch(std::move(r), target.object().runtime());
}

// Puts the value in the component that the matching mask bit selects: onAxis(1, 5) is (0, 5, 0),
// used with mask 0x2.
glm::vec3 onAxis(int axis, float v) {
  glm::vec3 p(0.0f);
  p[axis] = v;
  return p;
}

}  // namespace

TweenHandle moveTo(Transform& target, const glm::vec3& to, float duration) {
  return move(target, to, duration, false, 0x7);
}
TweenHandle moveX(Transform& target, float to, float duration) {
  return move(target, onAxis(0, to), duration, false, 0x1);
}
TweenHandle moveY(Transform& target, float to, float duration) {
  return move(target, onAxis(1, to), duration, false, 0x2);
}
TweenHandle moveZ(Transform& target, float to, float duration) {
  return move(target, onAxis(2, to), duration, false, 0x4);
}
TweenHandle moveLocal(Transform& target, const glm::vec3& to, float duration) {
  return move(target, to, duration, true, 0x7);
}
TweenHandle moveLocalX(Transform& target, float to, float duration) {
  return move(target, onAxis(0, to), duration, true, 0x1);
}
TweenHandle moveLocalY(Transform& target, float to, float duration) {
  return move(target, onAxis(1, to), duration, true, 0x2);
}
TweenHandle moveLocalZ(Transform& target, float to, float duration) {
  return move(target, onAxis(2, to), duration, true, 0x4);
}

TweenHandle rotateTo(Transform& target, const glm::quat& to, float duration) {
  return rotate(target, to, duration, false);
}
TweenHandle rotateLocalTo(Transform& target, const glm::quat& to, float duration) {
  return rotate(target, to, duration, true);
}
TweenHandle rotateYTo(Transform& target, float degrees, float duration) {
  return rotateEuler(target, 1, degrees, duration, false);
}
TweenHandle rotateZTo(Transform& target, float degrees, float duration) {
  return rotateEuler(target, 2, degrees, duration, false);
}
TweenHandle rotateLocalYTo(Transform& target, float degrees, float duration) {
  return rotateEuler(target, 1, degrees, duration, true);
}

// The turn is relative, so `degrees` is an amount to add and not a final angle: 90 called twice in
// succession turns by 180 in total. The axis is handed over as given, without being normalised
// here.
TweenHandle rotateLocalAxisBy(Transform& target, const glm::vec3& axis, float degrees,
                              float duration) {
  Request r;
  r.channel = Channel::RotationByAxis;
  r.target = &target.object();
  r.axis = axis;
  r.to = glm::vec4(degrees, 0.0f, 0.0f, 0.0f);
  r.duration = duration;
  return launch(std::move(r), target.object().runtime());
}

// Leaves `local` at its default, as the Scale channel works on local scale only.
TweenHandle scaleTo(Transform& target, const glm::vec3& to, float duration) {
  Request r;
  r.channel = Channel::Scale;
  r.target = &target.object();
  r.to = glm::vec4(to, 0.0f);
  r.duration = duration;
  return launch(std::move(r), target.object().runtime());
}
TweenHandle scaleTo(Transform& target, float uniform, float duration) {
  return scaleTo(target, glm::vec3(uniform), duration);
}

// Value tweens carry up to four floats as a vec4, so the float accessors are wrapped: the getter
// fills x and pads with zeros, the setter passes on x alone. An empty getter reads as 0 and an
// empty setter is ignored. With no target object, the tween lives on unless the handle is linked,
// so whatever the functions capture must outlast it.
TweenHandle floatTo(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
  Request r;
  r.channel = Channel::Value;
  r.valueCount = 1;
  r.get = [get = std::move(get)] { return glm::vec4(get ? get() : 0.0f, 0.0f, 0.0f, 0.0f); };
  r.set = [set = std::move(set)](const glm::vec4& v) {
    if (set) set(v.x);
  };
  r.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
  r.duration = duration;
  return launch(std::move(r));
}

// Same wrapping as floatTo(), with the pair in x and y and valueCount 2.
TweenHandle vec2To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                   const glm::vec2& to, float duration) {
  Request r;
  r.channel = Channel::Value;
  r.valueCount = 2;
  r.get = [get = std::move(get)] { return glm::vec4(get ? get() : glm::vec2(0.0f), 0.0f, 0.0f); };
  r.set = [set = std::move(set)](const glm::vec4& v) {
    if (set) set(glm::vec2(v));
  };
  r.to = glm::vec4(to, 0.0f, 0.0f);
  r.duration = duration;
  return launch(std::move(r));
}

// The accessors already have the vec4 form that the request stores, so they are moved in without a
// wrapper.
TweenHandle colorTo(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                    const glm::vec4& to, float duration) {
  Request r;
  r.channel = Channel::Value;
  r.valueCount = 4;
  r.get = std::move(get);
  r.set = std::move(set);
  r.to = to;
  r.duration = duration;
  return launch(std::move(r));
}

// A tween that drives nothing: the duration stays 0 and the wait is all delay, so delayedCall(2,
// f) runs f as the completion callback once 2 seconds have passed. Killing the handle before then
// cancels the call, unless it is killed with complete set.
TweenHandle delayedCall(float seconds, std::function<void()> call) {
  Request r;
  r.channel = Channel::None;
  r.delay = seconds;
  r.onComplete = std::move(call);
  return launch(std::move(r));
}

}  // namespace engine::tween
