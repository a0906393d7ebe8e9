// The on-screen joystick's view: its touch ring sits on its HUD element at any window size,
// and the knob is drawn where the stick points.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/JoystickView.h"

using engine::input::InputEvent;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The HUD's joystick: bottom left of a 1280x720 canvas, 150 units in from either edge, with
// the knob as its first child.
struct Stick : ::testing::Test {
  engine::Runtime r;
  engine::input::Joystick* stick = nullptr;
  engine::ui::UiRect* area = nullptr;
  engine::ui::UiRect* knob = nullptr;

  void SetUp() override {
    engine::ui::UiSystem::of(r);
    auto& hud = r.createObject("HUD");
    hud.addComponent<engine::ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
    hud.addComponent<engine::ui::UiRect>().stretchToParent();
    auto& o = r.createObject("Joystick", &hud);
    area = &o.addComponent<engine::ui::UiRect>();
    area->anchorMin = area->anchorMax = {0.0f, 0.0f};
    area->anchoredPosition = {150.0f, 150.0f};
    area->sizeDelta = {200.0f, 200.0f};
    knob = &r.createObject("Knob", &o).addComponent<engine::ui::UiRect>();
    knob->sizeDelta = {90.0f, 90.0f};
    stick = &o.addComponent<engine::input::Joystick>();
    o.addComponent<UI::JoystickView>();
  }
  void window(glm::ivec2 size) {
    engine::input::Input::of(r).queue(InputEvent::resized(size));
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kDt);
  }
};

void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
      << glm::to_string(actual) << " expected " << glm::to_string(expected);
}

TEST_F(Stick, TheRingFollowsItsElementAndTheKnobShowsTheDirectionAtAnyWindowSize) {
  struct Case {
    glm::ivec2 window;
    glm::vec2 direction;  // driven, y up
    glm::vec2 centre;     // [window px, y down]
    float radius;         // [window px]
    glm::vec2 knob;       // [canvas units, y up, from the ring's centre]
  } cases[] = {
      {{1280, 720}, {0.0f, 0.0f}, {150, 570}, 100, {0, 0}},
      {{1280, 720}, {1.0f, 0.0f}, {150, 570}, 100, {100, 0}},
      {{2560, 1440}, {0.0f, 1.0f}, {300, 1140}, 200, {0, 100}},  // up is up on screen
      {{640, 360}, {-0.6f, -0.8f}, {75, 285}, 50, {-60, -80}},
      {{1280, 720}, {0.0f, 0.0f}, {150, 570}, 100, {0, 0}},  // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << glm::to_string(c.window) << glm::to_string(c.direction));
    window(c.window);
    stick->setDriven(c.direction);
    frames(30);  // the knob glides to the value
    expectNear(stick->centre(), c.centre);
    EXPECT_NEAR(stick->radius(), c.radius, 1e-3f);
    expectNear(knob->anchoredPosition, c.knob, 1e-2f);
  }
}

TEST_F(Stick, APressOnTheDrawnRingSteersAndTheKnobStaysUnderTheFinger) {
  window({2560, 1440});
  // Ring centre (300, 1140), radius 200 window px: 150 px right of the centre and 80 px up
  // (y down on the window) is 0.75 and 0.4 of the radius.
  auto& input = engine::input::Input::of(r);
  input.queue(InputEvent::mouseDown(engine::input::MouseButton::Left, {300, 1140}));
  frames(1);
  input.queue(InputEvent::mouseMove({450, 1060}, {150, -80}));
  frames(1);
  EXPECT_TRUE(stick->dragging());
  EXPECT_GT(stick->horizontal(), 0.6f);
  expectNear(knob->anchoredPosition, {75.0f, 40.0f}, 1e-2f);  // canvas units: half the pixels
}

TEST_F(Stick, AnOblongElementGetsARingThatFitsItsShorterSide) {
  area->sizeDelta = {300.0f, 160.0f};
  window({1280, 720});
  EXPECT_NEAR(stick->radius(), 80.0f, 1e-3f);
  expectNear(stick->centre(), {150, 570});
}

}  // namespace
