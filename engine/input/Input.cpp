/*
 * Turns queued device events into one consistent input state per frame. At the input phase, latch
 * clears the previous frame's edges and sums, replays the queue in arrival order, and then the
 * listeners run on the finished state. Held states carry over between frames, while down and up
 * edges last until the next latch. Mouse and touch share a single pointer that belongs to
 * whichever pressed it first, and gamepads live in a list searched by id.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputListener.h"

namespace engine::input {

Input& Input::of(Runtime& runtime) {
  if (auto* s = runtime.system<Input>()) return *s;
  return runtime.addSystem<Input>();
}

void Input::queue(const InputEvent& event) {
  queue_.push_back(event);
}

// Only a real change of state makes an edge, so repeated presses are ignored. A press and release
// within one frame end with held false and both down and up true.
void Input::Edges::press() {
  if (held) return;
  held = true;
  down = true;
}

void Input::Edges::release() {
  if (!held) return;
  held = false;
  up = true;
}

void Input::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Input) return;
  latch(runtime);
  const float dt = runtime.time().frameDeltaTime;
  // Indexing with the size read again each turn keeps the loop valid when a listener adds another,
  // which then runs in this same pass.
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onInputLatched(*this, dt);
}

void Input::latch(Runtime& runtime) {
  clearEdges();
  // Swap first: a listener or a log sink may queue more, which belongs to the next frame.
  std::swap(queue_, replay_);
  for (const InputEvent& e : replay_) apply(e, runtime);
  // Without this the next swap would hand the old events back to the queue and they would be
  // replayed again.
  replay_.clear();
}

// Clears what describes a single frame. Held keys and buttons, pointer position, axis values,
// focus and window size stay, as devices report only changes.
void Input::clearEdges() {
  keysDown_.reset();
  keysUp_.reset();
  pointer_.down = pointer_.up = false;
  right_.down = right_.up = false;
  for (Pad& p : pads_) {
    p.down.reset();
    p.up.reset();
  }
  pointerDelta_ = glm::vec2(0.0f);
  scroll_ = 0.0f;
  removedUps_.reset();
  padsChanged_ = false;
  resized_ = false;
}

void Input::apply(const InputEvent& e, Runtime& runtime) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      const size_t i = index(e.key);
      // The range check comes before any bitset test, which throws on an index past the end.
      if (e.key == Key::Unknown || i >= kKeyCount) return;
      // A key-down for a key already held, such as auto-repeat, sets no second edge.
      if (e.type == T::KeyDown && !keys_.test(i)) {
        keys_.set(i);
        keysDown_.set(i);
      } else if (e.type == T::KeyUp && keys_.test(i)) {
        keys_.reset(i);
        keysUp_.set(i);
      }
      return;
    }
    case T::MouseButtonDown:
    case T::MouseButtonUp:
      if (e.mouseButton == MouseButton::Right) {
        e.type == T::MouseButtonDown ? right_.press() : right_.release();
        return;
      }
      // Buttons other than left and right are ignored.
      if (e.mouseButton == MouseButton::Left) applyPointer(e);
      return;
    case T::MouseMove:
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
      applyPointer(e);
      return;
    case T::MouseWheel:
      // Summed, so two one-notch events in a frame read as 2.
      scroll_ += e.value;
      return;
    case T::GamepadAdded:
    case T::GamepadRemoved:
    case T::GamepadAxisMoved:
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
      applyPad(e);
      return;
    case T::FocusGained:
      focused_ = true;
      return;
    case T::FocusLost:
      // Releases made while unfocused never reach us: let go now rather than stick.
      focused_ = false;
      releaseAll();
      return;
    case T::Resized:
      // An empty size is ignored and the last real one kept; a repeat of the current size does not
      // count as a resize.
      if (e.size.x > 0 && e.size.y > 0 && e.size != windowSize_) {
        windowSize_ = e.size;
        resized_ = true;
      }
      return;
    case T::Quit:
      // Stays set: no later latch clears it.
      quit_ = true;
      runtime.requestQuit();
      return;
  }
}

void Input::applyPointer(const InputEvent& e) {
  using T = InputEvent::Type;
  const bool fromMouse =
      e.type == T::MouseMove || e.type == T::MouseButtonDown || e.type == T::MouseButtonUp;
  // True when the event comes from whatever holds the pointer. If finger 3 pressed first, moves
  // and releases of finger 5 or the mouse are not the owner's.
  const bool owner = pointer_.held && (fromMouse ? pointer_.source == PointerSource::Mouse
                                                 : pointer_.source == PointerSource::Touch &&
                                                       pointer_.finger == e.id);
  switch (e.type) {
    case T::MouseMove:
      // Counted even while a finger holds the pointer, so the mouse axes still respond when the
      // position does not.
      pointerDelta_ += e.delta;
      // A hovering mouse moves the pointer; a finger that holds it keeps it.
      if (owner || !pointer_.held) pointer_.position = e.position;
      return;
    case T::TouchMove:
      if (!owner) return;
      // Touch motion is measured from the last position, so the delta must be added before the
      // position is overwritten.
      pointerDelta_ += e.position - pointer_.position;
      pointer_.position = e.position;
      return;
    case T::MouseButtonDown:
    case T::TouchDown:
      if (pointer_.held) return;  // a second finger or the mouse while a finger is down
      pointer_.press();
      pointer_.source = fromMouse ? PointerSource::Mouse : PointerSource::Touch;
      pointer_.finger = fromMouse ? -1 : e.id;
      pointer_.position = pointer_.pressPosition = e.position;
      return;
    case T::MouseButtonUp:
    case T::TouchUp:
      if (!owner) return;
      // A finger may lift away from its last reported spot. Down at x 100, moved to 110 and lifted
      // at 112 gives 12 in all. Mouse motion is counted from move events alone.
      if (!fromMouse) pointerDelta_ += e.position - pointer_.position;
      pointer_.position = e.position;
      pointer_.release();
      return;
    default:
      return;
  }
}

void Input::applyPad(const InputEvent& e) {
  using T = InputEvent::Type;
  // Null for an unknown id, which each case below handles. The pointer goes into pads_, so it must
  // not be used after a pad is added or erased.
  Pad* pad = findPad(e.id);
  switch (e.type) {
    case T::GamepadAdded:
      if (pad) return;  // the platform may report a pad twice at start-up
      pads_.emplace_back().id = e.id;
      padsChanged_ = true;
      log::info("input: gamepad " + std::to_string(e.id) + " connected (" +
                std::to_string(pads_.size()) + " in all)");
      return;
    case T::GamepadRemoved: {
      if (!pad) return;
      // Held buttons report their release, so nothing waits for an up that never comes;
      // releases the pad reported this frame, just before going, still count.
      removedUps_ |= pad->held | pad->up;
      // Later pads move down one index, so an index held across frames may mean another pad; the
      // id does not shift.
      std::erase_if(pads_, [&](const Pad& p) { return p.id == e.id; });
      padsChanged_ = true;
      log::info("input: gamepad " + std::to_string(e.id) + " disconnected (" +
                std::to_string(pads_.size()) + " left)");
      return;
    }
    case T::GamepadAxisMoved: {
      const auto a = static_cast<size_t>(e.axis);
      if (pad && a < kGamepadAxisCount) pad->axes[a] = std::clamp(e.value, -1.0f, 1.0f);
      return;
    }
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
      const auto b = static_cast<size_t>(e.button);
      if (!pad || b >= kGamepadButtonCount) return;
      if (e.type == T::GamepadButtonDown && !pad->held.test(b)) {
        pad->held.set(b);
        pad->down.set(b);
      } else if (e.type == T::GamepadButtonUp && pad->held.test(b)) {
        pad->held.reset(b);
        pad->up.set(b);
      }
      return;
    }
    default:
      return;
  }
}

// Lets go of everything held and records the up edges in the current replay, so this frame's
// readers see them. Stick and trigger values are left as last reported.
void Input::releaseAll() {
  for (size_t i = 0; i < kKeyCount; ++i)
    if (keys_.test(i)) {
      keys_.reset(i);
      keysUp_.set(i);
    }
  pointer_.release();
  right_.release();
  for (Pad& p : pads_) {
    // Merged rather than assigned, to keep releases already recorded this frame.
    p.up |= p.held;
    p.held.reset();
  }
}

Input::Pad* Input::findPad(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

int Input::gamepadId(int index) const {
  return index >= 0 && index < gamepadCount() ? pads_[static_cast<size_t>(index)].id : -1;
}

// The dead zone applies to the stick's length, not to each axis, so direction is preserved. With a
// dead zone of 0.2, (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, and a full diagonal (1, 1) is limited
// to length 1, about (0.71, 0.71).
glm::vec2 Input::stick(int index, GamepadAxis x, GamepadAxis y) const {
  if (index < 0 || index >= gamepadCount()) return glm::vec2(0.0f);
  const Pad& pad = pads_[static_cast<size_t>(index)];
  const glm::vec2 raw(pad.axes[static_cast<size_t>(x)], pad.axes[static_cast<size_t>(y)]);
  const float length = glm::length(raw);
  // Including equality also catches a centred stick when the dead zone is 0, which would otherwise
  // divide by zero below.
  if (length <= stickDeadZone_) return glm::vec2(0.0f);
  // Rescaled so the value grows from 0 at the dead zone's edge instead of jumping to it.
  const float scaled = std::min(1.0f, (length - stickDeadZone_) / (1.0f - stickDeadZone_));
  return raw * (scaled / length);
}

glm::vec2 Input::leftStick(int index) const {
  return stick(index, GamepadAxis::LeftX, GamepadAxis::LeftY);
}

glm::vec2 Input::rightStick(int index) const {
  return stick(index, GamepadAxis::RightX, GamepadAxis::RightY);
}

float Input::gamepadAxis(GamepadAxis a, int index) const {
  const auto i = static_cast<size_t>(a);
  if (index < 0 || index >= gamepadCount() || i >= kGamepadAxisCount) return 0.0f;
  return pads_[static_cast<size_t>(index)].axes[i];
}

bool Input::gamepadButton(GamepadButton b) const {
  const auto i = static_cast<size_t>(b);
  return i < kGamepadButtonCount &&
         std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.held.test(i); });
}

bool Input::gamepadButtonDown(GamepadButton b) const {
  const auto i = static_cast<size_t>(b);
  return i < kGamepadButtonCount &&
         std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.down.test(i); });
}

bool Input::gamepadButtonUp(GamepadButton b) const {
  const auto i = static_cast<size_t>(b);
  // A removed pad is no longer in the list, so its releases are read from removedUps_.
  return i < kGamepadButtonCount &&
         (removedUps_.test(i) ||
          std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.up.test(i); }));
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x * mouseAxisScale_;
  // Pixels count downwards, hence the sign: 30 px up is a delta of -30 and reads 3 at the default
  // scale of 0.1.
  if (name == "Mouse Y") return -pointerDelta_.y * mouseAxisScale_;
  if (name == "Mouse ScrollWheel") return scroll_ * scrollAxisScale_;
  // The insert succeeds only the first time a name is seen, which limits the warning to one per
  // name.
  if (warnedAxes_.emplace(name).second)
    log::warning("input: no axis named \"" + std::string(name) + "\"; it reads 0");
  return 0.0f;
}

void Input::setStickDeadZone(float deadZone) {
  // The upper bound keeps the divisor in stick at 0.05 or more.
  stickDeadZone_ = std::clamp(deadZone, 0.0f, 0.95f);
}

void Input::addListener(InputListener& listener) {
  // Adding a listener twice has no effect, so it is called once per latch and one removal is
  // enough.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void Input::removeListener(InputListener& listener) {
  std::erase(listeners_, &listener);
}

}  // namespace engine::input
