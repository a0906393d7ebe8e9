/*
 * Feeds hand-built SDL events to the bridge and checks what the engine's input reports after a
 * frame. The two mapping tests call the static conversions directly; the others pass events
 * through handleEvent and then run a frame, since the input is read per frame. The last test takes
 * its events from SDL's own queue with a virtual controller. Much of the checking is about events
 * that must not count: repeats, unmapped keys, the mouse SDL derives from touches, and controllers
 * that were never opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBridge.h"

using namespace engine::input;
using engine::Runtime;

namespace {

// Sets the scancode, the physical key, and leaves the layout-dependent keycode alone. A non-zero
// `repeat` marks an event made by holding the key.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// `which` tells a real mouse from the one SDL derives from touches: pass SDL_TOUCH_MOUSEID for the
// latter.
SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window, not pixels, so the expected position depends on the window
// size sent before.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// data1 and data2 carry width and height for a size change; the focus events leave them at zero.
SDL_Event windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// GoogleTest builds a new fixture for each test, so no held key or touch carries over. The member
// order matters: input comes from the runtime and the bridge holds on to input, and destruction
// runs the other way round.
class Bridge : public ::testing::Test {
 protected:
  // Hands over all events before the frame, so they count as having happened in the same frame.
  void frame(std::vector<SDL_Event> events = {}) {
    for (const SDL_Event& e : events) bridge.handleEvent(e);
    runtime.runFrame(1.0f / 60.0f);
  }

  Runtime runtime;
  Input& input = Input::of(runtime);
  SdlInputBridge bridge{input};
};

}  // namespace

TEST(SdlInputBridgeMapping, ScancodesByPosition) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  // Includes the ends of the letter, digit and F-key ranges. SDL places 0 after 9, so a plain
  // offset from 0 would get the digits wrong. Both Enter keys share one Key, and F13 and keypad 4
  // must come out as Unknown.
  const std::vector<Case> cases = {
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_Z, Key::Z},           {SDL_SCANCODE_0, Key::Num0},
      {SDL_SCANCODE_1, Key::Num1},        {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down},
      {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F11, Key::F11},       {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_TAB, Key::Tab},
      {SDL_SCANCODE_F13, Key::Unknown},   {SDL_SCANCODE_KP_4, Key::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlInputBridge::keyFor(c.code), c.key) << SDL_GetScancodeName(c.code);
    // A mapped key must also have a name; Unknown is left out, as that name is what the check
    // looks for.
    if (c.key != Key::Unknown) {
      EXPECT_NE(keyName(c.key), "Unknown");
    }
  }
}

TEST(SdlInputBridgeMapping, AxisValuesInOurRanges) {
  struct Case {
    GamepadAxis axis;
    Sint16 raw;
    float expected;
  };
  // The raw range is lopsided, -32768 to 32767, yet both ends must give exactly 1 in size. One
  // divisor cannot do that: -32768 / 32767 is about -1.00003 and 32767 / 32768 about 0.99997, both
  // outside the float tolerance. SDL's stick y grows downwards, so it is flipped, and a trigger
  // below zero is cut to 0.
  const std::vector<Case> cases = {
      {GamepadAxis::LeftX, 32767, 1.0f},     {GamepadAxis::LeftX, -32768, -1.0f},
      {GamepadAxis::LeftX, 0, 0.0f},         {GamepadAxis::LeftY, -32768, 1.0f},  // forward
      {GamepadAxis::RightY, 32767, -1.0f},   {GamepadAxis::LeftTrigger, 32767, 1.0f},
      {GamepadAxis::RightTrigger, -5, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SdlInputBridge::axisValue(c.axis, c.raw), c.expected)
        << static_cast<int>(c.axis) << " raw " << c.raw;
}

TEST_F(Bridge, KeysIgnoreRepeatsAndUnknownCodes) {
  frame({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F13)});
  EXPECT_TRUE(input.keyDown(Key::D));
  // The repeat comes after the release in the same frame. Taken as a press, it would leave D held
  // with no release to follow.
  frame({keyEvent(SDL_KEYUP, SDL_SCANCODE_D), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, 1)});
  EXPECT_TRUE(input.keyUp(Key::D));
  EXPECT_FALSE(input.key(Key::D)) << "a late repeat is not a new press";
}

TEST_F(Bridge, MouseAndTouchWithoutDoubleCounting) {
  // Sent first because touches are scaled by this size: 0.25 x 1000 and 0.5 x 500 both give 250.
  frame({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500)});
  EXPECT_EQ(input.windowSize(), glm::ivec2(1000, 500));

  // SDL also reports a touch through its touch mouse: only the finger counts, whichever
  // comes first.
  SDL_Event touchMouseMove{};
  touchMouseMove.type = SDL_MOUSEMOTION;
  touchMouseMove.motion.which = SDL_TOUCH_MOUSEID;
  touchMouseMove.motion.x = 300;
  touchMouseMove.motion.xrel = 50;
  frame({buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250, SDL_TOUCH_MOUSEID),
         fingerEvent(SDL_FINGERDOWN, 11, 0.25f, 0.5f)});
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerSource(), PointerSource::Touch);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(250, 250)) << "normalised touch in pixels";
  // The finger moves from 0.25 to 0.3 of 1000 px, which is 50, and the touch mouse reports the
  // same 50. Counting both would give a delta of 100.
  frame({fingerEvent(SDL_FINGERMOTION, 11, 0.3f, 0.5f), touchMouseMove,
         buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 250, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(input.pointerHeld()) << "the synthetic release does not end the touch";
  EXPECT_FLOAT_EQ(input.pointerDelta().x, 50.0f) << "the move is counted once";
  frame({fingerEvent(SDL_FINGERUP, 11, 0.3f, 0.5f)});
  EXPECT_TRUE(input.pointerUp());

  // The right button goes down first, at another place. The press position must still be the left
  // button's, so the right one does not act as the pointer.
  frame({buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
         buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30)});
  EXPECT_TRUE(input.rightButton());
  EXPECT_EQ(input.pointerSource(), PointerSource::Mouse);
  EXPECT_EQ(input.pointerPressPosition(), glm::vec2(20, 30));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0f;
  // A flipped wheel reports its amount with the opposite sign, so +1 has to arrive as -1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  frame({wheel});
  EXPECT_FLOAT_EQ(input.scrollDelta(), -1.0f) << "a flipped wheel is turned back";
}

TEST_F(Bridge, WindowFocusAndQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Loss and gain go in separate frames, so the unfocused state can be read before it is undone.
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(input.windowFocused());
  frame({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), quit});
  EXPECT_TRUE(input.windowFocused());
  EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(Bridge, EventsOfControllersNeverOpenedAreDropped) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  // No added event for 42 came first. Its axis must not create a pad, and its removal must not be
  // reported as a change.
  axis.caxis.which = 42;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  axis.caxis.value = 32767;
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 42;
  frame({axis, removed});
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_FALSE(input.gamepadsChanged());
}

// A virtual controller plugged in and out while frames run, through SDL's own event queue.
TEST_F(Bridge, VirtualControllerHotPlug) {
  if (!bridge.gamepadsAvailable()) GTEST_SKIP() << "no game-controller subsystem here";
  // Refreshes the controllers so that SDL queues their changes, drains the queue into the bridge,
  // then runs one frame. Skipping the refresh could leave a change made just before unseen.
  const auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) bridge.handleEvent(e);
    runtime.runFrame(1.0f / 60.0f);
  };
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  // A skip and not a failure: whether SDL can attach virtual joysticks depends on the build and
  // the machine.
  if (device < 0) GTEST_SKIP() << "virtual joysticks unavailable: " << SDL_GetError();
  pump();
  ASSERT_EQ(input.gamepadCount(), 1) << "the plug-in arrives as an added event";
  // The attach call returned a device index, while events and lookups use an instance id. The two
  // numbers need not be equal.
  const int id = input.gamepadId(0);

  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  // SDL finds joysticks by instance id only while they are open, so a non-null result shows that
  // the bridge opened the device.
  ASSERT_NE(joystick, nullptr);
  // These calls store the state; the events follow at the next refresh, hence the pump before the
  // checks.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_FLOAT_EQ(input.leftStick().x, -1.0f);
  EXPECT_TRUE(input.gamepadButtonDown(GamepadButton::A));

  // Takes the device index again, not the instance id. The stick and button A are still set, so
  // the checks below show that unplugging resets both. `joystick` must not be used from here on.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::A)) << "held A is released on unplug";
  EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));
  // Runs one more frame with the pad gone, so anything left in the queue is handled too.
  pump();
}
