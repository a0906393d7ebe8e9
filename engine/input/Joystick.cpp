#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine::input {
namespace {

glm::vec2 clampToRing(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

bool isZero(glm::vec2 v) {
  return v.x == 0.0f && v.y == 0.0f;
}

glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float maxDelta) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  return length <= maxDelta || length == 0.0f ? to : from + d * (maxDelta / length);
}

// How far to move this frame to cover `span` in `seconds`; no limit for 0 s (snap).
float stepFor(float span, float seconds, float dt) {
  return seconds > 0.0f ? span * dt / seconds : std::numeric_limits<float>::infinity();
}

}  // namespace

void Joystick::setArea(glm::vec2 centre, float radius) {
  const glm::vec2 shift = centre - centre_;
  centre_ = centre;
  radius_ = std::max(radius, 1.0f);
  if (!dragging_) base_ += shift;  // a relayout moves an idle ring with it
}

void Joystick::setDeadZone(float fraction) {
  deadZone_ = std::clamp(fraction, 0.0f, 0.95f);
}

void Joystick::setSensitivity(float sensitivity) {
  if (sensitivity > 0.0f) sensitivity_ = sensitivity;
}

void Joystick::setKeyEase(float inSeconds, float outSeconds, float curve) {
  keyEaseIn_ = std::max(inSeconds, 0.0f);
  keyEaseOut_ = std::max(outSeconds, 0.0f);
  keyEaseCurve_ = std::max(curve, 1.0f);
}

void Joystick::setReturnTime(float seconds) {
  returnTime_ = std::max(seconds, 0.0f);
}

void Joystick::setResolution(int stepsPerUnit) {
  resolution_ = std::max(stepsPerUnit, 0);
  direction_ = stepped(direction_);
}

glm::vec2 Joystick::stepped(glm::vec2 value) const {
  if (resolution_ == 0) return value;
  const float n = static_cast<float>(resolution_);
  return glm::vec2(std::round(value.x * n) / n, value.y);
}

void Joystick::setDriven(std::optional<glm::vec2> value) {
  driven_ = value ? std::optional(clampToRing(*value)) : std::nullopt;
  if (driven_) {
    direction_ = stepped(*driven_);
    source_ = JoystickSource::Driver;
  }
}

glm::vec2 Joystick::knobPosition() const {
  return base_ + glm::vec2(knob_.x, -knob_.y) * radius_;
}

void Joystick::onEnable() {
  base_ = centre_;
  knob_ = glm::vec2(0.0f);
  Input::of(runtime()).addListener(*this);
}

void Joystick::onDisable() {
  // system<>, not of(): during shutdown nothing should be created again.
  if (auto* input = runtime().system<Input>()) input->removeListener(*this);
  resetDrag();
  keyboard_ = knob_ = keyProgress_ = glm::vec2(0.0f);
  base_ = centre_;
  direction_ = stepped(driven_.value_or(glm::vec2(0.0f)));
  source_ = driven_ ? JoystickSource::Driver : JoystickSource::None;
}

void Joystick::resetDrag() {
  dragging_ = false;
  dragOffset_ = glm::vec2(0.0f);
}

bool Joystick::startsDrag(const Input& input, glm::vec2 press) const {
  if (glm::length(press - centre_) <= radius_) return true;
  if (!floating_) return false;
  const float width = static_cast<float>(input.windowSize().x);
  const float band = floatingRegion_ * width;
  return centre_.x <= 0.5f * width ? press.x < band : press.x >= width - band;
}

glm::vec2 Joystick::dragValue(glm::vec2 offset) const {
  const float length = glm::length(offset);
  if (length <= deadZone_) return glm::vec2(0.0f);
  // Rescaled so the value rises from 0 at the dead zone's edge rather than jumping.
  return offset * ((length - deadZone_) / (1.0f - deadZone_) / length);
}

glm::vec2 Joystick::keyboardTarget(const Input& input) const {
  const float right = input.key(Key::D) || input.key(Key::Right) ? 1.0f : 0.0f;
  const float left = input.key(Key::A) || input.key(Key::Left) ? 1.0f : 0.0f;
  const float up = input.key(Key::W) || input.key(Key::Up) ? 1.0f : 0.0f;
  const float down = input.key(Key::S) || input.key(Key::Down) ? 1.0f : 0.0f;
  return glm::vec2(right - left, up - down);  // both of a pair held cancel out
}

void Joystick::stepKeyboard(const Input& input, float dt) {
  const glm::vec2 target = keyboardTarget(input);
  for (int axis = 0; axis < 2; ++axis) {
    float& p = keyProgress_[axis];
    const float t = target[axis];
    // Towards a held key from rest or from its own side; back to rest first otherwise, so
    // a reversal goes through the centre.
    if (t != 0.0f && p * t >= 0.0f)
      p = math::moveTowards(p, t, stepFor(1.0f, keyEaseIn_, dt));
    else
      p = math::moveTowards(p, 0.0f, stepFor(1.0f, keyEaseOut_, dt));
    keyboard_[axis] = std::copysign(std::pow(std::abs(p), keyEaseCurve_), p);
  }
}

void Joystick::onInputLatched(const Input& input, float dt) {
  stepKeyboard(input, dt);

  // A press (even one released in the same frame) that lands on the joystick starts a drag;
  // a drag ends when its pointer goes up.
  if (input.pointerDown() && !dragging_ && startsDrag(input, input.pointerPressPosition())) {
    dragging_ = true;
    base_ = floating_ && glm::length(input.pointerPressPosition() - centre_) > radius_
                ? input.pointerPressPosition()
                : centre_;
  }
  if (dragging_) {
    const glm::vec2 d = input.pointerPosition() - base_;
    dragOffset_ = clampToRing(glm::vec2(d.x, -d.y) / radius_);
  }
  const bool released = dragging_ && !input.pointerHeld();

  glm::vec2 value{0.0f};
  if (driven_) {
    value = *driven_;
    source_ = JoystickSource::Driver;
  } else if (dragging_ && !released) {
    value = dragValue(dragOffset_);
    source_ = JoystickSource::Pointer;
  } else if (glm::vec2 stick = clampToRing(input.leftStick()); !isZero(stick)) {
    // Only the first pad steers, so a second one lying on a table cannot fight it.
    value = stick;
    source_ = JoystickSource::Gamepad;
  } else if (!isZero(keyboard_)) {
    value = clampToRing(keyboard_);
    source_ = JoystickSource::Keyboard;
  } else {
    source_ = JoystickSource::None;
  }
  direction_ = stepped(source_ == JoystickSource::Driver || sensitivity_ == 1.0f
                           ? value
                           : clampToRing(value * sensitivity_));

  if (released) {
    baseReturnSpan_ = glm::length(base_ - centre_);
    resetDrag();
  }
  stepVisuals(dragging_ ? dragOffset_ : value, dt);
}

void Joystick::stepVisuals(glm::vec2 target, float dt) {
  if (dragging_) {
    knob_ = target;  // under the finger, no lag
    return;
  }
  knob_ = moveTowards(knob_, target, stepFor(1.0f, returnTime_, dt));
  base_ = moveTowards(base_, centre_, stepFor(baseReturnSpan_, returnTime_, dt));
}

}  // namespace engine::input
