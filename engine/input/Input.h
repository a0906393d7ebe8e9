#pragma once
// The runtime's input service. Device events are queued as they arrive (from the SDL bridge,
// or from tests through queue()); at FramePhase::Input the queue is replayed in order into
// this frame's state, so every component sees the same keys, pointer and pads all frame,
// and a press and release inside one frame still report both edges.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameOrder.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {
class Runtime;
}

namespace engine::input {

class InputListener;

enum class PointerSource { None, Mouse, Touch };

class Input : public RuntimeSystem {
 public:
  // The runtime's service, created on first use with no devices (headless).
  static Input& of(Runtime& runtime);

  // Takes effect at the next FramePhase::Input.
  void queue(const InputEvent& event);

  // --- Keyboard ---------------------------------------------------------------------------
  bool key(Key k) const { return keys_.test(index(k)); }
  bool keyDown(Key k) const { return keysDown_.test(index(k)); }
  bool keyUp(Key k) const { return keysUp_.test(index(k)); }

  // --- Primary pointer: the left mouse button, or the first finger down while it is free ---
  bool pointerDown() const { return pointer_.down; }
  bool pointerHeld() const { return pointer_.held; }
  bool pointerUp() const { return pointer_.up; }
  PointerSource pointerSource() const { return pointer_.source; }
  glm::vec2 pointerPosition() const { return pointer_.position; }  // [Units: px, y down]
  // Where the current (or last) press began, even if it moved in the same frame.
  glm::vec2 pointerPressPosition() const { return pointer_.pressPosition; }

  bool rightButton() const { return right_.held; }
  bool rightButtonDown() const { return right_.down; }
  bool rightButtonUp() const { return right_.up; }

  // Named axes, summed over this frame: "Mouse X" and "Mouse Y" (pointer motion, y up),
  // "Mouse ScrollWheel" (+ away from the user). Any other name reads 0, with one warning.
  float axis(std::string_view name) const;
  glm::vec2 pointerDelta() const { return pointerDelta_; }  // [Units: px] y down
  float scrollDelta() const { return scroll_; }             // [Units: notches]

  // --- Gamepads, in the order they were connected -----------------------------------------
  int gamepadCount() const { return static_cast<int>(pads_.size()); }
  int gamepadId(int index) const;                        // -1 past the end
  bool gamepadsChanged() const { return padsChanged_; }  // one was added or removed
  // Stick with the radial dead zone applied and rescaled, length <= 1; zero past the end.
  glm::vec2 leftStick(int index = 0) const;
  glm::vec2 rightStick(int index = 0) const;
  float gamepadAxis(GamepadAxis a, int index = 0) const;  // raw, as last reported
  // Buttons of any connected pad.
  bool gamepadButton(GamepadButton b) const;
  bool gamepadButtonDown(GamepadButton b) const;
  bool gamepadButtonUp(GamepadButton b) const;

  // --- Window -----------------------------------------------------------------------------
  bool windowFocused() const { return focused_; }
  glm::ivec2 windowSize() const { return windowSize_; }  // [Units: px]
  bool resized() const { return resized_; }              // this frame
  bool quitRequested() const { return quit_; }           // also passed to the runtime

  // --- Tuning -----------------------------------------------------------------------------
  // [Units: axis units per pixel] [Limit: any; negative inverts]
  void setMouseAxisScale(float scale) { mouseAxisScale_ = scale; }
  // [Units: axis units per wheel notch]
  void setScrollAxisScale(float scale) { scrollAxisScale_ = scale; }
  // [Units: fraction of full deflection] [Limit: 0 <= d < 1]
  void setStickDeadZone(float deadZone);
  float stickDeadZone() const { return stickDeadZone_; }

  // Listeners run right after the latch, in the order added; a listener removes itself
  // before it goes away.
  void addListener(InputListener& listener);
  void removeListener(InputListener& listener);

  void onPhase(FramePhase phase, Runtime& runtime) override;

 private:
  struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;
    void press();
    void release();
  };
  struct Pointer : Edges {
    PointerSource source = PointerSource::None;
    int finger = -1;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
  };
  struct Pad {
    int id = 0;
    std::array<float, kGamepadAxisCount> axes{};
    std::bitset<kGamepadButtonCount> held, down, up;
  };

  static size_t index(Key k) { return static_cast<size_t>(k); }
  void latch(Runtime& runtime);
  void clearEdges();
  void apply(const InputEvent& e, Runtime& runtime);
  void applyPointer(const InputEvent& e);
  void applyPad(const InputEvent& e);
  void releaseAll();
  Pad* findPad(int id);
  glm::vec2 stick(int index, GamepadAxis x, GamepadAxis y) const;

  std::vector<InputEvent> queue_;
  std::vector<InputEvent> replay_;  // kept to reuse its storage: no allocation per frame
  std::vector<InputListener*> listeners_;

  std::bitset<kKeyCount> keys_, keysDown_, keysUp_;
  Pointer pointer_;
  Edges right_;
  glm::vec2 pointerDelta_{0.0f};
  float scroll_ = 0.0f;
  std::vector<Pad> pads_;
  std::bitset<kGamepadButtonCount> removedUps_;  // released by pads removed this frame
  bool padsChanged_ = false;
  bool focused_ = true;
  bool resized_ = false;
  bool quit_ = false;
  glm::ivec2 windowSize_{1280, 720};

  float mouseAxisScale_ = 0.1f;
  float scrollAxisScale_ = 0.1f;
  float stickDeadZone_ = 0.2f;
  mutable std::unordered_set<std::string> warnedAxes_;
};

}  // namespace engine::input
