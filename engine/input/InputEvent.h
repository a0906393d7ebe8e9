/*
 * Holds one flat record that can describe a key, mouse, touch, gamepad or window event, with a
 * type tag telling which of the shared fields mean something. The public factories set the tag and
 * the fields that belong to it, many of them through the private helpers, and leave the rest at
 * their defaults. A reader therefore has to look at the type first and then read just the fields
 * set for it.
 */
#pragma once
// One device event, already translated from the platform. The SDL bridge makes these, and
// tests make them directly, so no window or device is needed to drive the input system.
#include <glm/glm.hpp>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace engine::input {

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    GamepadAdded,
    GamepadRemoved,
    GamepadAxisMoved,
    GamepadButtonDown,
    GamepadButtonUp,
    FocusGained,
    FocusLost,
    Resized,
    Quit,
  };

  // Must stay the first member: the factories write InputEvent{Type::...}, which fills members in
  // declaration order and leaves the others to their initialisers. A private data member would
  // stop the struct being an aggregate and break that form.
  Type type = Type::Quit;
  Key key = Key::Unknown;
  MouseButton mouseButton = MouseButton::Left;
  GamepadButton button = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LeftX;
  glm::vec2 position{0.0f};  // [Units: window pixels, y down]
  glm::vec2 delta{0.0f};     // [Units: window pixels] mouse motion since the last move
  float value = 0.0f;        // axis value, or wheel notches (+ away from the user)
  // Finger numbers and pad numbers share this field, so finger 0 and pad 0 differ only by the
  // event's type.
  int id = 0;                // touch finger or gamepad instance
  glm::ivec2 size{0};        // [Units: pixels] new window size

  static InputEvent keyDown(Key k) { return withKey(Type::KeyDown, k); }
  static InputEvent keyUp(Key k) { return withKey(Type::KeyUp, k); }

  static InputEvent mouseMove(glm::vec2 position, glm::vec2 delta) {
    InputEvent e{Type::MouseMove};
    e.position = position;
    e.delta = delta;
    return e;
  }
  static InputEvent mouseDown(MouseButton b, glm::vec2 position) {
    return withMouse(Type::MouseButtonDown, b, position);
  }
  static InputEvent mouseUp(MouseButton b, glm::vec2 position) {
    return withMouse(Type::MouseButtonUp, b, position);
  }
  // Just the notches travel with a wheel event; position stays at (0, 0) and does not tell where
  // the pointer is.
  static InputEvent mouseWheel(float notches) {
    InputEvent e{Type::MouseWheel};
    e.value = notches;
    return e;
  }

  static InputEvent touchDown(int finger, glm::vec2 position) {
    return withTouch(Type::TouchDown, finger, position);
  }
  static InputEvent touchMove(int finger, glm::vec2 position) {
    return withTouch(Type::TouchMove, finger, position);
  }
  static InputEvent touchUp(int finger, glm::vec2 position) {
    return withTouch(Type::TouchUp, finger, position);
  }

  static InputEvent gamepadAdded(int pad) { return withPad(Type::GamepadAdded, pad); }
  static InputEvent gamepadRemoved(int pad) { return withPad(Type::GamepadRemoved, pad); }
  static InputEvent gamepadAxis(int pad, GamepadAxis a, float value) {
    InputEvent e = withPad(Type::GamepadAxisMoved, pad);
    e.axis = a;
    e.value = value;
    return e;
  }
  static InputEvent gamepadButtonDown(int pad, GamepadButton b) {
    InputEvent e = withPad(Type::GamepadButtonDown, pad);
    e.button = b;
    return e;
  }
  static InputEvent gamepadButtonUp(int pad, GamepadButton b) {
    InputEvent e = withPad(Type::GamepadButtonUp, pad);
    e.button = b;
    return e;
  }

  static InputEvent focus(bool gained) {
    return InputEvent{gained ? Type::FocusGained : Type::FocusLost};
  }
  static InputEvent resized(glm::ivec2 size) {
    InputEvent e{Type::Resized};
    e.size = size;
    return e;
  }
  static InputEvent quit() { return InputEvent{Type::Quit}; }

 private:
  static InputEvent withKey(Type t, Key k) {
    InputEvent e{t};
    e.key = k;
    return e;
  }
  static InputEvent withMouse(Type t, MouseButton b, glm::vec2 position) {
    InputEvent e{t};
    e.mouseButton = b;
    e.position = position;
    return e;
  }
  // No delta is filled in for touches, unlike mouseMove, so a reader wanting finger motion has to
  // compare positions of the same id.
  static InputEvent withTouch(Type t, int finger, glm::vec2 position) {
    InputEvent e{t};
    e.id = finger;
    e.position = position;
    return e;
  }
  static InputEvent withPad(Type t, int pad) {
    InputEvent e{t};
    e.id = pad;
    return e;
  }
};

}  // namespace engine::input
