#pragma once
// Turns SDL events into input events. Only the app layer includes this header (it is the
// one place SDL types meet the input service); game code sees Input and Joystick alone.
#include <SDL.h>

#include <optional>
#include <unordered_map>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace engine::input {

class Input;

class SdlInputBridge {
 public:
  // Opens SDL's game-controller subsystem (pads already plugged in then arrive as
  // added-events); without it the bridge still serves keyboard, mouse and touch.
  explicit SdlInputBridge(Input& input);
  ~SdlInputBridge();
  SdlInputBridge(const SdlInputBridge&) = delete;
  SdlInputBridge& operator=(const SdlInputBridge&) = delete;

  // The window's current size, so touch positions map to its pixels from the first frame.
  void attachWindow(SDL_Window* window);

  // Call for every event SDL delivers; events that are not input are ignored.
  void handleEvent(const SDL_Event& event);

  bool gamepadsAvailable() const { return subsystemOpen_; }

  static Key keyFor(SDL_Scancode scancode);
  static std::optional<GamepadButton> buttonFor(Uint8 sdlButton);
  static std::optional<GamepadAxis> axisFor(Uint8 sdlAxis);
  // SDL's raw value in the input system's range: sticks -1..1 with y up, triggers 0..1.
  static float axisValue(GamepadAxis axis, Sint16 raw);

 private:
  void openController(int deviceIndex);
  void closeController(SDL_JoystickID id);

  Input& input_;
  bool subsystemOpen_ = false;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine::input
