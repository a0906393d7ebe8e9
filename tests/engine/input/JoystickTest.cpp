/*
 * Drives a joystick component through whole runtime frames and checks the value, source and knob
 * it reports for keys, mouse, touch, gamepad and a code-set driver. Events are queued on the
 * runtime's input, one frame is run, and the joystick is then read, so a value is the result of
 * the frame just run. Time advances in fixed 1/60 s steps, which makes an ease a known number of
 * frames: 0.1 s is 6. Values have y up and are at most 1 long, while positions and drags are in
 * window pixels with y down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

using namespace engine::input;
using engine::Runtime;
using E = InputEvent;

namespace {

// The frame counts in the cases depend on this step; at another rate "6 frames" would no longer be
// the 0.1 s of the default ease.
constexpr float kDt = 1.0f / 60.0f;
const glm::vec2 kCentre(200.0f, 600.0f);  // bottom left of the default 1280x720 window
constexpr float kRadius = 100.0f;

// A runtime with a laid-out joystick; a fresh one per case keeps cases independent.
struct Rig {
  // Member initialisers run before this body, so the runtime and its input already exist here. The
  // area is set before any frame, so the first event is already tested against the ring at
  // kCentre.
  Rig() {
    joystick = &runtime.createObject("joystick").addComponent<Joystick>();
    joystick->setArea(kCentre, kRadius);
  }
  // The whole list lands in one frame, in list order. Two steps that must be seen separately, such
  // as a press and a later release, need two calls.
  void frame(std::vector<InputEvent> events = {}) {
    for (const InputEvent& e : events) input.queue(e);
    runtime.runFrame(kDt);
  }
  // Runs frames without new events. Keys and buttons pressed earlier stay held, so this lets an
  // ease run to its end.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A press on the ring's centre dragged to centre + offset (pixels, y down).
  void drag(glm::vec2 offset) {
    // Press and move share one frame, so the full offset already counts when the frame ends. The
    // button is not released: the drag goes on until a case sends mouseUp or disables the
    // joystick.
    frame({E::mouseDown(MouseButton::Left, kCentre), E::mouseMove(kCentre + offset, offset)});
  }

  // Declared before `input`, whose initialiser uses it; members are built in declaration order.
  Runtime runtime;
  Input& input = Input::of(runtime);
  Joystick* joystick = nullptr;
};

void expectVec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Reads the joystick in its own update; created before the joystick, so it updates first.
class Reader : public engine::Component {
 public:
  // Assigned after both components exist, because the reader has to be created first. It must be
  // set before the first frame, as the update dereferences it.
  Joystick* joystick = nullptr;
  std::vector<float> seen;

 protected:
  // Keeps one sample per update, so the test can compare the newest with the joystick after the
  // frame and look back at the first.
  void onUpdate() override { seen.push_back(joystick->horizontal()); }
};

}  // namespace

TEST(Joystick, KeysMapToDirections) {
  struct Case {
    std::vector<Key> held;
    glm::vec2 expected;
  };
  // 1 / sqrt(2), each part of a diagonal of length 1.
  const float d = 0.70710677f;
  const std::vector<Case> cases = {
      {{}, {0, 0}},
      {{Key::D}, {1, 0}},
      {{Key::Right}, {1, 0}},
      {{Key::A}, {-1, 0}},
      {{Key::Left}, {-1, 0}},
      {{Key::W}, {0, 1}},
      {{Key::Up}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::Down}, {0, -1}},
      {{Key::A, Key::D}, {0, 0}},
      {{Key::Left, Key::D}, {0, 0}},
      {{Key::D, Key::W}, {d, d}},  // clamped to the ring, not (1, 1)
      {{Key::Space, Key::Enter}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys held: " << c.held.size() << ", expected "
                                    << c.expected.x << ", " << c.expected.y);
    // A new rig per row, so keys held in one case cannot leak into the next.
    Rig rig;
    std::vector<InputEvent> downs;
    for (Key k : c.held) downs.push_back(E::keyDown(k));
    rig.frame(downs);
    // 30 more frames are 0.5 s, well past the 0.1 s ease, so the settled direction is compared and
    // not a value on its way.
    rig.frames(30);
    expectVec(rig.joystick->direction(), c.expected);
    EXPECT_FLOAT_EQ(rig.joystick->horizontal(), rig.joystick->direction().x);
    // The slack covers rounding: two parts of about 0.7071 can give a length a hair above 1.
    EXPECT_LE(glm::length(rig.joystick->direction()), 1.0f + 1e-6f);
  }
}

// The value moves 1/6 per frame. From rest, in[0] is about 0.17, in[2] is 3/6 = 0.5, in[4] is
// about 0.83 and in[5] reaches 1. The two samples after that show that it stays there.
TEST(Joystick, KeyboardEasesInAndOutOverATenthOfASecond) {
  Rig rig;
  std::vector<float> in;
  rig.frame({E::keyDown(Key::D)});
  in.push_back(rig.joystick->horizontal());
  for (int i = 0; i < 7; ++i) {
    rig.frame();
    in.push_back(rig.joystick->horizontal());
  }
  EXPECT_GT(in[0], 0.0f);
  EXPECT_LT(in[0], 0.3f) << "the first frame does not snap to full";
  EXPECT_NEAR(in[2], 0.5f, 0.01f) << "half way after 0.05 s";
  EXPECT_LT(in[4], 1.0f);
  EXPECT_FLOAT_EQ(in[5], 1.0f) << "full after 0.1 s (6 frames)";
  for (size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i], in[i - 1]);
  EXPECT_EQ(rig.joystick->source(), JoystickSource::Keyboard);

  // Reversing goes through the centre instead of jumping to the other side.
  rig.frame({E::keyUp(Key::D), E::keyDown(Key::A)});
  // One frame after the swap the value is 1 - 1/6, about 0.83. Five more bring it to 0 and another
  // six to -1, so a full reversal takes 12 frames.
  EXPECT_GT(rig.joystick->horizontal(), 0.5f);
  rig.frames(5);
  EXPECT_NEAR(rig.joystick->horizontal(), 0.0f, 1e-5f);
  rig.frames(6);
  EXPECT_FLOAT_EQ(rig.joystick->horizontal(), -1.0f);

  rig.frame({E::keyUp(Key::A)});
  EXPECT_LT(rig.joystick->horizontal(), -0.5f) << "release eases out too";
  rig.frames(5);
  // Compared exactly: the ease must land on zero, not near it, and the source must fall back to
  // None in the same frame.
  EXPECT_EQ(rig.joystick->horizontal(), 0.0f);
  EXPECT_EQ(rig.joystick->source(), JoystickSource::None);
}

// Checks value and knob together because they treat a drag differently: the value has the dead
// zone taken out and y flipped, the knob does neither. For (-600, -800) the length is 1000, so the
// knob stops at (-60, -80) on the ring and the value is (-0.6, 0.8). For (6, -6) the length is
// about 8.5 px, under the 10 px dead zone.
TEST(Joystick, DragMapsToDeadZonedValueClampedToTheRing) {
  struct Case {
    glm::vec2 dragPixels;  // from the centre, y down
    glm::vec2 expected;    // y up
    glm::vec2 knobPixels;  // knob offset from the centre
  };
  // Dead zone 0.1 of the radius, rescaled: half way out reads (0.5 - 0.1) / 0.9.
  const float half = 0.4f / 0.9f;
  const std::vector<Case> cases = {
      {{50, 0}, {half, 0}, {50, 0}},
      {{0, -100}, {0, 1}, {0, -100}},
      {{0, 100}, {0, -1}, {0, 100}},
      {{300, 0}, {1, 0}, {100, 0}},
      {{-600, -800}, {-0.6f, 0.8f}, {-60, -80}},
      {{6, -6}, {0, 0}, {6, -6}},  // inside the dead zone; the knob still follows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.dragPixels.x << ", " << c.dragPixels.y);
    Rig rig;
    rig.drag(c.dragPixels);
    EXPECT_TRUE(rig.joystick->dragging());
    EXPECT_EQ(rig.joystick->source(), JoystickSource::Pointer);
    expectVec(rig.joystick->direction(), c.expected);
    EXPECT_LE(glm::length(rig.joystick->direction()), 1.0f + 1e-6f);
    // A looser tolerance than for directions, since pixel coordinates in the hundreds have coarser
    // float steps than values up to 1.
    expectVec(rig.joystick->knobPosition(), kCentre + c.knobPixels, 1e-3f);
  }
}

TEST(Joystick, ReleasedKnobGlidesBackAndTheValueDropsAtOnce) {
  Rig rig;
  rig.drag({100, 0});
  rig.frame({E::mouseUp(MouseButton::Left, kCentre + glm::vec2(100, 0))});
  EXPECT_FALSE(rig.joystick->dragging());
  EXPECT_EQ(rig.joystick->horizontal(), 0.0f) << "steering stops with the finger";
  // Measured one frame after the release, when the value is already zero but the knob has only
  // begun its way back from 100 px.
  const float knobX = rig.joystick->knobPosition().x - kCentre.x;
  EXPECT_GT(knobX, 50.0f) << "the knob does not snap back";
  EXPECT_LT(knobX, 100.0f);
  // With the release frame this makes seven frames, enough for the glide to end exactly at home.
  rig.frames(6);
  expectVec(rig.joystick->knobPosition(), kCentre);
}

TEST(Joystick, OnlyADragThatBeganOnTheJoystickCounts) {
  Rig rig;
  // 150 px from the centre is beyond the 100 px radius, so the press misses the ring. The next
  // move enters the ring with the button still down and must not start a drag.
  const glm::vec2 outside = kCentre + glm::vec2(150, 0);
  rig.frame({E::mouseDown(MouseButton::Left, outside)});
  rig.frame({E::mouseMove(kCentre + glm::vec2(50, 0), {-100, 0})});
  EXPECT_FALSE(rig.joystick->dragging());
  EXPECT_EQ(rig.joystick->direction(), glm::vec2(0.0f));

  // A tap on the ring, down and up within one frame, leaves nothing behind.
  rig.frame({E::mouseUp(MouseButton::Left, kCentre)});
  rig.frame({E::mouseDown(MouseButton::Left, kCentre + glm::vec2(60, 0)),
             E::mouseUp(MouseButton::Left, kCentre + glm::vec2(60, 0))});
  EXPECT_FALSE(rig.joystick->dragging());
  EXPECT_EQ(rig.joystick->horizontal(), 0.0f);
  rig.frame({E::mouseMove(kCentre + glm::vec2(90, 0), {30, 0})});
  EXPECT_EQ(rig.joystick->horizontal(), 0.0f) << "hovering after the tap does not steer";
}

TEST(Joystick, FloatingRingStartsWhereTheLeftSideIsTouched) {
  Rig rig;
  rig.joystick->setFloating(true);
  // The drag of -100 px is one full radius, so the value must be exactly left. That holds only if
  // the ring's centre moved to the press; measured from kCentre the finger would still be to the
  // right.
  const glm::vec2 press(500.0f, 300.0f);  // left half of 1280, far from the ring
  rig.frame({E::touchDown(1, press), E::touchMove(1, press + glm::vec2(-100, 0))});
  EXPECT_TRUE(rig.joystick->dragging());
  expectVec(rig.joystick->basePosition(), press);
  expectVec(rig.joystick->direction(), {-1, 0});
  expectVec(rig.joystick->knobPosition(), press + glm::vec2(-100, 0));

  rig.frame({E::touchUp(1, press)});
  EXPECT_FALSE(rig.joystick->dragging());
  // The ring starts about 424 px from home (300 on each axis), and one frame must not bring it all
  // the way.
  EXPECT_GT(glm::length(rig.joystick->basePosition() - kCentre), 1.0f) << "glides home";
  rig.frames(6);
  expectVec(rig.joystick->basePosition(), kCentre);

  // x = 900 is past the middle of the 1280 px window, at 640. The touch has a new id, so it stands
  // for another finger and not for the one that was lifted.
  rig.frame({E::touchDown(2, {900, 300}), E::touchMove(2, {1000, 300})});
  EXPECT_FALSE(rig.joystick->dragging()) << "the right side belongs to the rest of the HUD";
}

TEST(Joystick, SourcesCombineInPriorityOrder) {
  struct Case {
    const char* name;
    bool driver, pointer, pad, keys;
    JoystickSource source;
    glm::vec2 expected;
  };
  // Each source points somewhere else, so the winner is visible in the value.
  const glm::vec2 driverValue(0.0f, 1.0f), padValue(0.0f, -1.0f);
  const std::vector<Case> cases = {
      {"all", true, true, true, true, JoystickSource::Driver, driverValue},
      {"pointer over pad and keys", false, true, true, true, JoystickSource::Pointer, {-1, 0}},
      {"pad over keys", false, false, true, true, JoystickSource::Gamepad, padValue},
      {"keys alone", false, false, false, true, JoystickSource::Keyboard, {1, 0}},
      {"driver over keys", true, false, false, true, JoystickSource::Driver, driverValue},
      {"nothing", false, false, false, false, JoystickSource::None, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // The pad is connected in every case, so a false `pad` means a stick at rest. A connected but
    // idle pad must not take over from the keys.
    std::vector<InputEvent> events = {E::gamepadAdded(1)};
    if (c.pad) events.push_back(E::gamepadAxis(1, GamepadAxis::LeftY, -1.0f));
    if (c.keys) events.push_back(E::keyDown(Key::D));
    rig.frame(events);
    // Lets the keys ease to full before the stronger sources join, so "keys alone" can expect
    // exactly 1.
    rig.frames(10);
    // The drag and the driver are not ended, so both still apply in the frame that is checked.
    if (c.pointer) rig.drag({-100, 0});
    if (c.driver) rig.joystick->setDriven(driverValue);
    rig.frame();
    EXPECT_EQ(rig.joystick->source(), c.source);
    expectVec(rig.joystick->direction(), c.expected);
  }
}

TEST(Joystick, DriverTakesEffectAtOnceClampedAndHandsBackWhenCleared) {
  Rig rig;
  rig.frame({E::keyDown(Key::A)});
  rig.frames(10);
  // No frame runs before the checks: a driven value replaces the current one at once. (3, 4) has
  // length 5 and is clamped to (0.6, 0.8), keeping its direction.
  rig.joystick->setDriven(glm::vec2(3.0f, 4.0f));
  expectVec(rig.joystick->direction(), {0.6f, 0.8f});
  EXPECT_FLOAT_EQ(rig.joystick->horizontal(), 0.6f);
  EXPECT_TRUE(rig.joystick->driven());
  rig.frames(3);  // devices do not override a driver
  expectVec(rig.joystick->direction(), {0.6f, 0.8f});

  rig.joystick->setDriven(std::nullopt);
  rig.frame();
  EXPECT_EQ(rig.joystick->source(), JoystickSource::Keyboard);
  // Full in the first frame after the handover. An ease restarted from zero would give only about
  // -0.17 here.
  EXPECT_FLOAT_EQ(rig.joystick->horizontal(), -1.0f);
}

TEST(Joystick, GamepadUnpluggedMidTurnFallsBackToTheKeyboard) {
  Rig rig;
  rig.frame(
      {E::gamepadAdded(5), E::gamepadAxis(5, GamepadAxis::LeftX, -1.0f), E::keyDown(Key::Right)});
  rig.frames(10);
  EXPECT_FLOAT_EQ(rig.joystick->horizontal(), -1.0f);
  // The held key is at full in the very frame the pad disappears, so the keyboard's ease must have
  // gone on while the pad was winning.
  rig.frame({E::gamepadRemoved(5)});
  EXPECT_EQ(rig.joystick->source(), JoystickSource::Keyboard);
  EXPECT_FLOAT_EQ(rig.joystick->horizontal(), 1.0f);
  // Releasing the key leaves the removed pad as the sole candidate. If its axis event were
  // accepted, the value would be -1 and not 0.
  rig.frame({E::gamepadAxis(5, GamepadAxis::LeftX, -1.0f), E::keyUp(Key::Right)});
  rig.frames(10);
  EXPECT_EQ(rig.joystick->horizontal(), 0.0f) << "the unplugged pad's late events are dropped";
}

TEST(Joystick, EveryUpdateOfAFrameReadsThatFramesValue) {
  Runtime runtime;
  Input& input = Input::of(runtime);
  auto& reader = runtime.createObject("reader").addComponent<Reader>();
  auto& joystick = runtime.createObject("joystick").addComponent<Joystick>();
  reader.joystick = &joystick;
  input.queue(E::keyDown(Key::D));
  // Four frames stay inside the 6-frame ease, so the value changes in each one. A reader that got
  // the previous frame's value would differ every time; on a settled value the delay would not
  // show.
  for (int i = 0; i < 4; ++i) {
    runtime.runFrame(kDt);
    // A fatal check, because back() on an empty vector is undefined.
    ASSERT_FALSE(reader.seen.empty());
    EXPECT_EQ(reader.seen.back(), joystick.horizontal()) << "frame " << i;
  }
  EXPECT_GT(reader.seen.front(), 0.0f) << "the key's first frame already steers";
}

TEST(Joystick, DisablingDropsTheDragAndTheValue) {
  Rig rig;
  rig.drag({100, 0});
  // Checked without running a frame: disabling must clear the drag and the value immediately.
  rig.joystick->setEnabled(false);
  EXPECT_FALSE(rig.joystick->dragging());
  EXPECT_EQ(rig.joystick->direction(), glm::vec2(0.0f));
  // The button was never released, so this is a valid drag movement for an enabled joystick.
  rig.frame({E::mouseMove(kCentre + glm::vec2(-100, 0), {-200, 0})});
  EXPECT_EQ(rig.joystick->direction(), glm::vec2(0.0f)) << "a disabled joystick does not listen";
  rig.joystick->setEnabled(true);
  rig.frame();
  EXPECT_FALSE(rig.joystick->dragging()) << "the old press does not resume on enable";
  EXPECT_EQ(rig.joystick->direction(), glm::vec2(0.0f));
}

TEST(Joystick, EasedKeysMakeATapASmallCorrectionAndAHoldAFullTurn) {
  // How much steering (value x seconds) a key held for `heldFrames` gives, with the race's ease.
  auto steering = [](int heldFrames, float* peak) {
    // Each call starts from a resting joystick, so tap and hold are measured under the same
    // conditions.
    Rig rig;
    rig.joystick->setKeyEase(0.6f, 0.15f, 2.0f);
    float total = 0.0f;
    *peak = 0.0f;
    // 30 extra frames, 0.5 s, give the release time to finish. What the value adds while falling
    // back is part of the steering.
    for (int i = 0; i < heldFrames + 30; ++i) {
      if (i == 0) rig.frame({E::keyDown(Key::D)});
      else if (i == heldFrames) rig.frame({E::keyUp(Key::D)});
      else rig.frame();
      total += rig.joystick->horizontal() * kDt;
      *peak = std::max(*peak, rig.joystick->horizontal());
    }
    EXPECT_EQ(rig.joystick->horizontal(), 0.0f) << "back at rest after the release";
    return total;
  };
  float tapPeak = 0.0f, holdPeak = 0.0f, linearPeak = 0.0f;
  // 18 frames are 0.3 s and 90 are 1.5 s. Had the value been full throughout, the totals would be
  // 0.3 and 1.5; the bounds below show how much the ease takes off.
  const float tap = steering(18, &tapPeak);  // 0.3 s
  const float hold = steering(90, &holdPeak);
  EXPECT_NEAR(tapPeak, 0.25f, 0.03f) << "a 0.3 s tap reaches a quarter of full lock";
  EXPECT_FLOAT_EQ(holdPeak, 1.0f);
  EXPECT_LT(tap, 0.05f) << "a tap steers less than 0.05 s of full lock";
  EXPECT_GT(hold, 1.1f);
  // The straight 0.1 s ease gives a tap nearly all of its 0.3 s at full lock.
  Rig linear;
  float linearTotal = 0.0f;
  linear.frame({E::keyDown(Key::D)});
  // Also 48 frames in all, like the tap. With 1/6 per frame the sum is about 0.297 s, which passes
  // 5 x 0.05 = 0.25. The first frame is not added, which costs under 0.003 and makes the check
  // slightly stricter.
  for (int i = 1; i < 48; ++i) {
    if (i == 18) linear.frame({E::keyUp(Key::D)});
    else linear.frame();
    linearTotal += linear.joystick->horizontal() * kDt;
    linearPeak = std::max(linearPeak, linear.joystick->horizontal());
  }
  EXPECT_GT(linearTotal, 5.0f * tap);
  EXPECT_FLOAT_EQ(linearPeak, 1.0f);
}
