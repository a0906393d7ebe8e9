#pragma once
// The on-screen joystick: a ring on the screen whose drag gives a horizontal value and a 2D
// direction in -1..1 (y up, length <= 1). The same values come from a gamepad's left stick
// or the keyboard when nobody drags, and a driver (the autopilot, a test) can set them. The
// values are refreshed right after the input latch, so every update of the frame reads the
// same, fresh values whatever the component order.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/InputListener.h"

namespace engine::input {

enum class JoystickSource { None, Driver, Pointer, Gamepad, Keyboard };

class Joystick : public Component, public InputListener {
 public:
  // Where the ring sits when idle, laid out by the HUD.
  // [Units: px, window coordinates, y down] [Limit: radius > 0]
  void setArea(glm::vec2 centre, float radius);
  glm::vec2 centre() const { return centre_; }
  float radius() const { return radius_; }

  // [Units: fraction of the radius] [Limit: 0 <= d < 1]
  void setDeadZone(float fraction);
  float deadZone() const { return deadZone_; }

  // Floating: a press anywhere in the screen's part on the ring's side (left, unless the HUD
  // put the ring on the right) starts a drag, and the ring moves under the finger.
  void setFloating(bool floating) { floating_ = floating; }
  bool floating() const { return floating_; }

  // Time for the keyboard value to go from 0 to full and back, in a straight line.
  // [Units: s] [Limit: >= 0; 0 snaps]
  void setKeyEaseTime(float seconds) { setKeyEase(seconds, seconds, 1.0f); }
  // Keyboard steering that eases: a held key's value climbs from 0 to full over `inSeconds`
  // along progress^curve, so a short tap stays a small correction and a held key a full
  // turn; let go (or reversed), it falls back along the same curve over `outSeconds`.
  // [Units: s] [Limit: seconds >= 0, 0 snaps; curve >= 1]
  void setKeyEase(float inSeconds, float outSeconds, float curve);
  // Time for the knob to glide back to the ring's centre when let go.
  // [Units: s] [Limit: >= 0; 0 snaps]
  void setReturnTime(float seconds);

  // The player's devices (drag, stick, keys) read this many times stronger, up to full; a
  // driver's value is taken as it is. [Limit: > 0] 1 = as the device gives it
  void setSensitivity(float sensitivity);
  float sensitivity() const { return sensitivity_; }

  // Steps of the horizontal value per unit: with n > 0 it is a whole number of 1/n, so that a
  // recording of it (a replay) is small and what the game read, exactly. Takes effect at
  // once. [Limit: >= 0] 0 = as the device or driver gives it
  void setResolution(int stepsPerUnit);
  int resolution() const { return resolution_; }

  // A set value wins over every device until cleared; it takes effect at once.
  void setDriven(std::optional<glm::vec2> value);
  bool driven() const { return driven_.has_value(); }

  float horizontal() const { return direction_.x; }
  glm::vec2 direction() const { return direction_; }
  JoystickSource source() const { return source_; }
  bool dragging() const { return dragging_; }

  // For drawing: the ring's current centre (it moves while a floating drag lasts) and the
  // knob, both in window pixels.
  glm::vec2 basePosition() const { return base_; }
  glm::vec2 knobPosition() const;

  void onInputLatched(const Input& input, float deltaSeconds) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool startsDrag(const Input& input, glm::vec2 press) const;
  glm::vec2 dragValue(glm::vec2 offset) const;  // dead zone applied
  glm::vec2 keyboardTarget(const Input& input) const;
  void stepKeyboard(const Input& input, float dt);
  void stepVisuals(glm::vec2 target, float dt);
  void resetDrag();
  glm::vec2 stepped(glm::vec2 value) const;  // the horizontal value at the resolution

  glm::vec2 centre_{0.0f};
  float radius_ = 80.0f;
  float deadZone_ = 0.1f;
  bool floating_ = false;
  float floatingRegion_ = 0.5f;
  float sensitivity_ = 1.0f;
  int resolution_ = 0;
  float keyEaseIn_ = 0.1f;
  float keyEaseOut_ = 0.1f;
  float keyEaseCurve_ = 1.0f;
  glm::vec2 keyProgress_{0.0f};  // -1..1 along the ease, signed like the value
  float returnTime_ = 0.1f;

  std::optional<glm::vec2> driven_;
  glm::vec2 keyboard_{0.0f};  // eased
  bool dragging_ = false;
  glm::vec2 dragOffset_{0.0f};  // ring units, y up, clamped to the ring, no dead zone
  glm::vec2 base_{0.0f};
  float baseReturnSpan_ = 0.0f;  // [Units: px] how far a floating ring has to glide home
  glm::vec2 knob_{0.0f};         // shown offset, ring units, y up
  glm::vec2 direction_{0.0f};
  JoystickSource source_ = JoystickSource::None;
};

}  // namespace engine::input
