/*
 * Feeds queued platform events to the input service and checks what game code reads in the frame
 * that takes them in. Events wait in a queue until a frame runs; that frame turns them into held
 * state, which lasts, and press or release edges, which last one frame. Mouse and touch share a
 * single pointer with one owner at a time, and gamepads are tracked by id but read by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine::input;
using engine::Runtime;
using E = InputEvent;

namespace {

class InputFixture : public ::testing::Test {
 protected:
  // Queues the events, then runs one frame: they are what that frame sees.
  void frame(std::vector<InputEvent> events = {}) {
    for (const InputEvent& e : events) input.queue(e);
    runtime.runFrame(1.0f / 60.0f);
  }

  // Declared before the input reference because members are initialised in declaration order and
  // the reference is obtained from the runtime.
  Runtime runtime;
  Input& input = Input::of(runtime);
};

// The last three flags are the expected answers after the events: a press edge, a release edge and
// the held state. The edges are separate from the held state, so a tap within one frame reports
// both edges and ends up not held.
struct KeyCase {
  const char* name;
  std::vector<InputEvent> events;  // all within one frame, key held before when `heldBefore`
  bool heldBefore, down, up, held;
};

}  // namespace

TEST_F(InputFixture, OfCreatesTheServiceOnceAndFindsItAfterwards) {
  EXPECT_EQ(&Input::of(runtime), &input);
  EXPECT_EQ(runtime.system<Input>(), &input);
}

TEST_F(InputFixture, KeyEdgesWithinOneFrame) {
  const std::vector<KeyCase> cases = {
      {"press", {E::keyDown(Key::A)}, false, true, false, true},
      {"release", {E::keyUp(Key::A)}, true, false, true, false},
      {"tap inside one frame", {E::keyDown(Key::A), E::keyUp(Key::A)}, false, true, true, false},
      {"release and press again", {E::keyUp(Key::A), E::keyDown(Key::A)}, true, true, true, true},
      {"second down is no new press", {E::keyDown(Key::A)}, true, false, false, true},
      {"up of a key never pressed", {E::keyUp(Key::A)}, false, false, false, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one service, so the key is first released in case the previous one left it
    // held. The empty frame after the setup lets its edges expire; without it, a press made for
    // heldBefore could be mistaken for the case's own.
    frame({E::keyUp(Key::A)});
    if (c.heldBefore) frame({E::keyDown(Key::A)});
    frame();
    frame(c.events);
    EXPECT_EQ(input.keyDown(Key::A), c.down);
    EXPECT_EQ(input.keyUp(Key::A), c.up);
    EXPECT_EQ(input.key(Key::A), c.held);
    EXPECT_FALSE(input.key(Key::D)) << "other keys are untouched";
  }
}

TEST_F(InputFixture, EdgesLastExactlyOneFrameAndHeldStateStays) {
  frame({E::keyDown(Key::Space)});
  frame();
  EXPECT_FALSE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.key(Key::Space));
  input.queue(E::keyUp(Key::Space));
  EXPECT_TRUE(input.key(Key::Space)) << "a queued event waits for the next frame's latch";
  frame();
  EXPECT_TRUE(input.keyUp(Key::Space));
  frame();
  EXPECT_FALSE(input.keyUp(Key::Space));
}

TEST_F(InputFixture, PointerPressAndReleaseInOneFrameReportBothEdges) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    // Press and release positions differ, so the test can tell that the press position stays at a
    // while the current position moves on to b.
    const glm::vec2 a(100, 200), b(140, 180);
    if (touch)
      frame({E::touchDown(7, a), E::touchMove(7, b), E::touchUp(7, b)});
    else
      frame({E::mouseDown(MouseButton::Left, a), E::mouseMove(b, b - a),
             E::mouseUp(MouseButton::Left, b)});
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPressPosition(), a);
    EXPECT_EQ(input.pointerPosition(), b);
    EXPECT_EQ(input.pointerSource(), touch ? PointerSource::Touch : PointerSource::Mouse);
    // Also clears the mouse round's edges before the touch round starts on the same service.
    frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_FALSE(input.pointerUp());
  }
}

TEST_F(InputFixture, OnlyTheFirstFingerOrTheMouseOwnsThePointer) {
  frame({E::touchDown(1, {10, 10})});
  // Both rivals press and move in the same frame, so neither a new press nor a bare move may shift
  // the pointer away from (10,10).
  frame({E::touchDown(2, {500, 500}), E::touchMove(2, {600, 600}),
         E::mouseDown(MouseButton::Left, {900, 50}), E::mouseMove({900, 60}, {0, 10})});
  EXPECT_FALSE(input.pointerDown()) << "the pointer is already held by finger 1";
  EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 10));

  frame({E::touchUp(2, {600, 600}), E::mouseUp(MouseButton::Left, {900, 60})});
  EXPECT_TRUE(input.pointerHeld()) << "releases by others do not end finger 1's press";
  EXPECT_FALSE(input.pointerUp());

  frame({E::touchMove(1, {30, 15}), E::touchUp(1, {30, 15})});
  EXPECT_TRUE(input.pointerUp());
  // Finger 2 was ignored while finger 1 held the pointer; its fresh press now counts and sets a
  // new press position.
  frame({E::touchDown(2, {400, 300})});
  EXPECT_TRUE(input.pointerDown()) << "once free, any finger may take it";
  EXPECT_EQ(input.pointerPressPosition(), glm::vec2(400, 300));
}

TEST_F(InputFixture, RightButtonIsSeparateFromThePointer) {
  frame({E::mouseDown(MouseButton::Right, {5, 5})});
  EXPECT_TRUE(input.rightButton());
  EXPECT_TRUE(input.rightButtonDown());
  EXPECT_FALSE(input.pointerHeld());
  // The left press and right release share a frame to show that each button keeps its own state.
  frame({E::mouseDown(MouseButton::Left, {5, 5}), E::mouseUp(MouseButton::Right, {5, 5})});
  EXPECT_TRUE(input.rightButtonUp());
  EXPECT_FALSE(input.rightButton());
  EXPECT_TRUE(input.pointerHeld());
}

TEST_F(InputFixture, MouseAxesSumTheFrameAndReset) {
  input.setMouseAxisScale(0.5f);
  input.setScrollAxisScale(0.1f);
  frame({E::mouseMove({110, 100}, {10, -4}), E::mouseMove({116, 102}, {6, 2}), E::mouseWheel(1.0f),
         E::mouseWheel(2.0f)});
  // Deltas are summed before scaling: x gives (10 + 6) * 0.5 = 8. The y sum is -4 + 2 = -2, which
  // is negated and halved to 1. The wheel gives (1 + 2) * 0.1 = 0.3.
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 8.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 1.0f) << "y is up: a net move of 2 px down is -";
  EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0.3f);
  frame();
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.axis("Mouse ScrollWheel"), 0.0f);

  // A finger that holds the pointer moves it too, by its position change.
  frame({E::touchDown(3, {50, 50}), E::touchMove(3, {70, 40})});
  // Touch events carry no delta, so it comes from the positions: (70 - 50) * 0.5 = 10.
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 10.0f);
}

TEST_F(InputFixture, UnknownAxisReadsZeroAndWarnsOnce) {
  std::vector<std::string> lines;
  // The sink captures a local by reference, so the previous one must be restored before this test
  // returns. That is done ahead of the ASSERT below, which leaves the function early on failure.
  auto previous = engine::log::setSink(
      [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(input.axis("Horizontl"), 0.0f);
  EXPECT_EQ(input.axis("Horizontl"), 0.0f);
  engine::log::setSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Horizontl"), std::string::npos);
}

TEST_F(InputFixture, GamepadsPlugInAndOutMidRun) {
  // The axis event follows the pad's arrival in the same queue, so events must be applied in order
  // for it to find the pad.
  frame({E::gamepadAdded(4), E::gamepadAxis(4, GamepadAxis::LeftX, 1.0f)});
  EXPECT_TRUE(input.gamepadsChanged());
  ASSERT_EQ(input.gamepadCount(), 1);
  EXPECT_EQ(input.leftStick(), glm::vec2(1.0f, 0.0f));

  frame({E::gamepadAdded(9), E::gamepadAdded(4), E::gamepadButtonDown(9, GamepadButton::A)});
  ASSERT_EQ(input.gamepadCount(), 2) << "a pad reported twice is still one pad";
  // Index 0 stays with pad 4 and the newcomer takes index 1. The button query names no pad, so a
  // press on the second one is seen too.
  EXPECT_EQ(input.gamepadId(1), 9);
  EXPECT_TRUE(input.gamepadButtonDown(GamepadButton::A));

  // Pad 4 goes away: the stick falls back to pad 9, which sits centred.
  frame({E::gamepadRemoved(4)});
  EXPECT_EQ(input.gamepadCount(), 1);
  EXPECT_EQ(input.gamepadId(0), 9);
  EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));

  // Pad 9 goes while A is held: A reports its release, then nothing is held.
  frame({E::gamepadRemoved(9)});
  // No button-up event was queued; removing the pad has to produce the release edge itself, or
  // code waiting for it would never see the button let go.
  EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::A));
  EXPECT_FALSE(input.gamepadButton(GamepadButton::A));
  EXPECT_EQ(input.gamepadCount(), 0);

  // Late events from pads that are gone, and reads past the end, change nothing.
  frame({E::gamepadAxis(9, GamepadAxis::LeftX, -1.0f), E::gamepadButtonDown(4, GamepadButton::B),
         E::gamepadRemoved(4)});
  EXPECT_FALSE(input.gamepadButtonUp(GamepadButton::A)) << "the release edge lasted one frame";
  EXPECT_FALSE(input.gamepadButton(GamepadButton::B));
  // Out-of-range reads have neutral results: a centred stick, and -1 for an id.
  EXPECT_EQ(input.leftStick(3), glm::vec2(0.0f));
  EXPECT_EQ(input.gamepadId(-1), -1);
  // Removing a pad that is already gone is not a change.
  EXPECT_FALSE(input.gamepadsChanged());

  frame({E::gamepadAdded(4)});
  // Pad 4 was last seen with its stick fully to the right; that value must not return with it.
  EXPECT_EQ(input.leftStick(), glm::vec2(0.0f)) << "a pad plugged in again starts centred";

  // The platform releases a pad's buttons just before it reports the pad gone.
  frame({E::gamepadButtonDown(4, GamepadButton::Start)});
  frame({E::gamepadButtonUp(4, GamepadButton::Start), E::gamepadRemoved(4)});
  // The release edge has to outlive the pad that caused it, since both events fall in one frame.
  EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::Start));
}

TEST_F(InputFixture, StickDeadZoneIsRadialAndRescaled) {
  struct Case {
    glm::vec2 raw, expected;
  };
  input.setStickDeadZone(0.2f);
  // With a dead zone of 0.2, a length n becomes (n - 0.2) / 0.8, capped at 1, so 0.6 gives 0.5.
  // The test is on the length, not on each axis: (0.1, -0.15) has a length of about 0.18 and reads
  // as zero. The corner (1, 1) is about 1.41 long and is cut to length 1 along the same diagonal.
  const std::vector<Case> cases = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}},     {{0.19f, 0.0f}, {0.0f, 0.0f}},
      {{0.1f, -0.15f}, {0.0f, 0.0f}},   {{0.6f, 0.0f}, {0.5f, 0.0f}},
      {{0.0f, -1.0f}, {0.0f, -1.0f}},   {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
      {{-0.36f, 0.48f}, {-0.3f, 0.4f}},  // length 0.6 -> 0.5, same heading
  };
  frame({E::gamepadAdded(1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw.x << ", " << c.raw.y);
    // Both axes are sent for each case, so no value from the previous case remains in the reading.
    frame({E::gamepadAxis(1, GamepadAxis::LeftX, c.raw.x),
           E::gamepadAxis(1, GamepadAxis::LeftY, c.raw.y)});
    EXPECT_NEAR(input.leftStick().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(input.leftStick().y, c.expected.y, 1e-5f);
    EXPECT_LE(glm::length(input.leftStick()), 1.0f + 1e-6f);
  }
}

TEST_F(InputFixture, LosingFocusReleasesEverythingHeld) {
  frame({E::gamepadAdded(1), E::keyDown(Key::D), E::mouseDown(MouseButton::Left, {1, 1}),
         E::mouseDown(MouseButton::Right, {1, 1}), E::gamepadButtonDown(1, GamepadButton::B)});
  // Only the focus event is queued. The service must create the release edges for keys, pointer,
  // right button and gamepad buttons, because the matching up events may go to another window.
  frame({E::focus(false)});
  EXPECT_FALSE(input.windowFocused());
  EXPECT_TRUE(input.keyUp(Key::D));
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(input.rightButtonUp());
  EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::B));
  EXPECT_FALSE(input.key(Key::D) || input.pointerHeld() || input.rightButton() ||
               input.gamepadButton(GamepadButton::B));
  frame({E::focus(true)});
  EXPECT_TRUE(input.windowFocused());
}

TEST_F(InputFixture, ResizeAndQuit) {
  frame({E::resized({800, 600})});
  EXPECT_TRUE(input.resized());
  EXPECT_EQ(input.windowSize(), glm::ivec2(800, 600));
  // The zero width is ignored and the second size equals the current one, so neither sets the flag
  // or alters the stored size.
  frame({E::resized({0, 600}), E::resized({800, 600})});
  EXPECT_FALSE(input.resized()) << "a degenerate or unchanged size is no resize";
  EXPECT_EQ(input.windowSize(), glm::ivec2(800, 600));

  EXPECT_FALSE(runtime.quitRequested());
  frame({E::quit()});
  EXPECT_TRUE(input.quitRequested());
  // The service passes the request on to the runtime, so a loop that watches only the runtime sees
  // it as well.
  EXPECT_TRUE(runtime.quitRequested());
}
