/*
 * Translates SDL events one at a time into InputEvents and queues them on the Input it was given.
 * handleEvent picks the branch by event type, passes raw codes through the static mapping
 * functions and drops what has no counterpart. Gamepads need state as well: a device-added event
 * opens the pad and records it in controllers_, and axis or button events are queued only for pads
 * recorded there, until the removal event closes them. Touch positions depend on the window size
 * Input holds, which is why attachWindow and size changes queue resized events.
 */
#include "engine/input/SdlInputBridge.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::input {
namespace {

// SDL gives finger positions as fractions of the window, so (0.5, 0.25) in an 800 by 600 window
// becomes (400, 150).
glm::vec2 touchPixels(const Input& input, float x, float y) {
  const glm::vec2 size(input.windowSize());
  return glm::vec2(x, y) * size;
}

// SDL's finger ids are 64-bit; keeping the low 31 bits gives a non-negative int, and the same
// finger gets the same number on down, move and up.
int fingerId(SDL_FingerID id) {
  return static_cast<int>(id & 0x7fffffff);
}

std::optional<MouseButton> mouseButtonFor(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlInputBridge::SdlInputBridge(Input& input) : input_(input) {
  // SDL_InitSubSystem returns 0 on success. The result is kept because the destructor may only
  // undo an open that worked, and openController does nothing without it.
  subsystemOpen_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystemOpen_)
    log::warning(std::string("input: no gamepad support (") + SDL_GetError() + ")");
}

SdlInputBridge::~SdlInputBridge() {
  // Pads are closed while the subsystem is still up; quitting it first would leave these pointers
  // to controllers SDL has already shut down.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBridge::attachWindow(SDL_Window* window) {
  if (!window) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  input_.queue(InputEvent::resized({w, h}));
}

// The letter, digit and function-key runs are consecutive in both enums, so an offset is enough:
// SDL_SCANCODE_3 is two past SDL_SCANCODE_1 and lands on Num1 + 2, which is Num3. Reordering those
// runs in Key would break this arithmetic.
Key SdlInputBridge::keyFor(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9 while Key places Num0 before Num1, so zero cannot join the digit range
    // above.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

std::optional<GamepadButton> SdlInputBridge::buttonFor(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;  // paddles, touchpad, misc
  }
}

std::optional<GamepadAxis> SdlInputBridge::axisFor(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

// Scales a signed 16-bit reading to a fraction. A LeftY of -16384 becomes about -0.5 and is
// returned as about 0.5, meaning up; a trigger reading below zero is returned as 0.
float SdlInputBridge::axisValue(GamepadAxis axis, Sint16 raw) {
  // -32768 would overshoot -1 by a hair: clamp so full left and full right are symmetric.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case GamepadAxis::LeftY:
    case GamepadAxis::RightY:
      return -v;  // SDL reports pushed forward as negative
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger:
      return std::max(v, 0.0f);
    default:
      return v;
  }
}

void SdlInputBridge::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys are state, not a stream of presses
      const Key k = keyFor(e.key.keysym.scancode);
      if (k == Key::Unknown) return;
      input_.queue(e.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch events carry it
      input_.queue(InputEvent::mouseMove(
          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
          {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)}));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can synthesise mouse clicks from touches; letting them through would report one tap
      // twice, as a touch and as a click.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const auto b = mouseButtonFor(e.button.button);
      if (!b) return;
      const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      input_.queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(*b, p)
                                                 : InputEvent::mouseUp(*b, p));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With flipped (natural) scrolling SDL reports the opposite sign, so it is turned back and
      // positive keeps meaning away from the user.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input_.queue(InputEvent::mouseWheel(sign * e.wheel.preciseY));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = fingerId(e.tfinger.fingerId);
      const glm::vec2 p = touchPixels(input_, e.tfinger.x, e.tfinger.y);
      input_.queue(e.type == SDL_FINGERDOWN ? InputEvent::touchDown(id, p)
                   : e.type == SDL_FINGERUP ? InputEvent::touchUp(id, p)
                                            : InputEvent::touchMove(id, p));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad, "which" is a device index, good for opening it; in the removed, axis and
      // button events it is the instance id that keys controllers_.
      openController(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      const auto a = axisFor(e.caxis.axis);
      // Readings from a pad that was not opened, or was already closed, are dropped, so axis
      // events are queued only between that pad's added and removed events.
      if (!a || !controllers_.contains(e.caxis.which)) return;
      input_.queue(InputEvent::gamepadAxis(e.caxis.which, *a, axisValue(*a, e.caxis.value)));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto b = buttonFor(e.cbutton.button);
      if (!b || !controllers_.contains(e.cbutton.which)) return;
      input_.queue(e.type == SDL_CONTROLLERBUTTONDOWN
                       ? InputEvent::gamepadButtonDown(e.cbutton.which, *b)
                       : InputEvent::gamepadButtonUp(e.cbutton.which, *b));
      return;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.queue(InputEvent::focus(true));
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.queue(InputEvent::focus(false));
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          input_.queue(InputEvent::resized({e.window.data1, e.window.data2}));
          return;
        default:
          return;
      }
    case SDL_QUIT:
      input_.queue(InputEvent::quit());
      return;
    default:
      return;
  }
}

void SdlInputBridge::openController(int deviceIndex) {
  if (!subsystemOpen_) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log::warning(std::string("input: cannot open gamepad (") + SDL_GetError() + ")");
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // The same pad can be announced more than once. A second open returns the same controller with a
  // higher count, so it is closed once to leave one open per entry, and no second added event is
  // queued.
  if (controllers_.contains(id)) {
    SDL_GameControllerClose(controller);  // SDL counts opens: drop the extra one
    return;
  }
  controllers_[id] = controller;
  // SDL may return null for the name, and a std::string must not be built from that.
  const char* name = SDL_GameControllerName(controller);
  log::info(std::string("input: gamepad \"") + (name ? name : "unnamed") + "\" as " +
            std::to_string(id));
  input_.queue(InputEvent::gamepadAdded(id));
}

// Erasing the entry makes a repeated removal a no-op and stops later events with this id; a pad
// that was never opened produces no removed event.
void SdlInputBridge::closeController(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  input_.queue(InputEvent::gamepadRemoved(id));
}

}  // namespace engine::input
