/*
 * Tests button clicks at two levels. The first two tests call click directly and change the
 * listeners while it runs. The others use a menu that queues raw input events and runs a frame, so
 * a click has to pass through the input service, the UI system and any gates on the button or its
 * group. Each case builds its own menu, so focus, held keys and the click count start afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using namespace engine::ui;
using engine::input::GamepadButton;
using engine::input::InputEvent;
using engine::input::Key;
using engine::input::MouseButton;
using ui_test::element;
using ui_test::screenCanvas;
using ui_test::solid;

TEST(UiButton, ListenersChangedDuringAClickTakeEffectAfterIt) {
  Runtime r;
  auto& button = r.createObject("b").addComponent<Button>();
  std::vector<std::string> calls;
  // Declared before the listeners because the lambdas capture these ids by reference and read them
  // only when a click runs.
  ListenerId second = 0, added = 0;
  const ListenerId first = button.addListener([&] {
    calls.push_back("first");
    button.removeListener(second);  // later in this click: still runs this time
    added = button.addListener([&] { calls.push_back("added"); });
  });
  second = button.addListener([&] {
    calls.push_back("second");
    button.removeListener(first);  // itself already ran; gone from the next click
  });

  button.click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  button.click();
  // The first click removed both original listeners and added one, so only that one answers the
  // second click.
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));

  EXPECT_FALSE(button.removeListener(first)) << "already removed";
  EXPECT_TRUE(button.removeListener(added));
  EXPECT_FALSE(button.removeListener(added));
  EXPECT_FALSE(button.removeListener(12345));
  calls.clear();
  button.click();
  EXPECT_TRUE(calls.empty());
}

TEST(UiButton, AListenerThatRemovesEveryoneStillCompletesTheClick) {
  Runtime r;
  auto& button = r.createObject("b").addComponent<Button>();
  int later = 0;
  button.addListener([&] { button.removeAllListeners(); });
  button.addListener([&] { ++later; });  // its function must stay alive for this click
  button.click();
  button.click();
  // Two clicks but one call: the listener finishes the click in which it was removed and is absent
  // from the next.
  EXPECT_EQ(later, 1);
  EXPECT_EQ(button.listenerCount(), 0u);
}

namespace {

// A menu: one 200x80 button in the middle of a 1280x720 window, driven through the real
// input service a frame at a time.
struct Menu {
  Runtime r;
  input::Input* input;
  // The runtime owns the button and the group, so these pointers become invalid once a test
  // destroys the object.
  Button* button;
  CanvasGroup* group;
  int clicks = 0;

  Menu() {
    input = &input::Input::of(r);
    UiSystem::of(r);
    auto& canvas = screenCanvas(r);
    group = &canvas.addComponent<CanvasGroup>();
    UiRect& rect =
        element(r, canvas, "start", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 80});
    solid(rect);
    button = &rect.object().addComponent<Button>();
    // Captures the menu's address, so a Menu must stay where it was built.
    button->addListener([this] { ++clicks; });
    frame();
  }
  void frame(std::initializer_list<InputEvent> events = {}) {
    // Events are queued before the frame runs, so all events of one call are handled in the same
    // frame.
    for (const InputEvent& e : events) input->queue(e);
    r.runFrame(1.0f / 60.0f);
  }
  void tap(glm::vec2 down, glm::vec2 up) {
    // The press and the release go into separate frames, so the button is held across a frame
    // boundary.
    frame({InputEvent::mouseMove(down, {}), InputEvent::mouseDown(MouseButton::Left, down)});
    frame({InputEvent::mouseMove(up, up - down), InputEvent::mouseUp(MouseButton::Left, up)});
  }
};

const glm::vec2 kOn{640, 360};
const glm::vec2 kOff{100, 100};

}  // namespace

TEST(UiButton, APointerClicksOnlyWhenPressedAndReleasedOnTheButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    int clicks;
  };
  // The button covers x from 540 to 740 and y from 320 to 400. The corner (540, 320) still counts
  // as inside, while 539.9 is outside.
  const Case cases[] = {
      {"press and release on it", kOn, kOn, 1},          {"slide off before release", kOn, kOff, 0},
      {"slide on from outside", kOff, kOn, 0},           {"edge pixel", {540, 320}, {540, 320}, 1},
      {"just outside", {539.9f, 320}, {539.9f, 320}, 0},
  };
  for (const Case& c : cases) {
    Menu m;
    m.tap(c.down, c.up);
    EXPECT_EQ(m.clicks, c.clicks) << c.name;
  }

  Menu m;
  m.frame({InputEvent::mouseMove(kOn, {}), InputEvent::mouseDown(MouseButton::Left, kOn),
           InputEvent::mouseUp(MouseButton::Left, kOn)});
  EXPECT_EQ(m.clicks, 1) << "a press and release inside one frame is a click";
}

TEST(UiButton, TouchAndConfirmKeysClickTheFocusedButton) {
  {
    Menu m;
    // Press and release must carry the same finger id, here 3, to form one tap.
    m.frame({InputEvent::touchDown(3, kOn)});
    m.frame({InputEvent::touchUp(3, kOn)});
    EXPECT_EQ(m.clicks, 1) << "a tap";
  }
  struct Case {
    const char* name;
    InputEvent press;
  };
  const Case cases[] = {
      {"Enter", InputEvent::keyDown(Key::Enter)},
      {"Space", InputEvent::keyDown(Key::Space)},
      {"gamepad A", InputEvent::gamepadButtonDown(7, GamepadButton::A)},
  };
  for (const Case& c : cases) {
    Menu m;
    // The pad is connected first, with the same id 7 that its button events carry.
    if (c.press.type == InputEvent::Type::GamepadButtonDown) m.frame({InputEvent::gamepadAdded(7)});
    m.frame({c.press});
    EXPECT_EQ(m.clicks, 0) << c.name << " with nothing focused";
    // Focus arrives while the key from the previous frame is still down. Only a release followed
    // by a new press may click, so the count goes 0, 0, 1.
    UiSystem::of(m.r).setFocus(m.button);
    m.frame();  // the key is still held: a held key is not a new press
    EXPECT_EQ(m.clicks, 0) << c.name;
    m.frame({c.press.type == InputEvent::Type::KeyDown
                 ? InputEvent::keyUp(c.press.key)
                 : InputEvent::gamepadButtonUp(7, GamepadButton::A)});
    m.frame({c.press});
    EXPECT_EQ(m.clicks, 1) << c.name;
  }
  {
    Menu m;
    m.frame({InputEvent::keyDown(Key::B)});
    UiSystem::of(m.r).setFocus(m.button);
    m.frame({InputEvent::keyDown(Key::A), InputEvent::gamepadButtonDown(1, GamepadButton::B)});
    EXPECT_EQ(m.clicks, 0) << "other keys do nothing";
  }
}

TEST(UiButton, GatedButtonsReceiveNothingFromAnyDevice) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas capture nothing and get the menu as
    // an argument.
    void (*gate)(Menu&);
    int enterClicks;  // what Enter on the focused button still does
  };
  const Case cases[] = {
      {"inactive object", [](Menu& m) { m.button->object().setActive(false); }, 0},
      {"inactive canvas", [](Menu& m) { m.group->object().setActive(false); }, 0},
      {"disabled button", [](Menu& m) { m.button->setEnabled(false); }, 0},
      {"not interactable", [](Menu& m) { m.button->interactable = false; }, 0},
      {"hidden, non-interactable group",
       [](Menu& m) {
         m.group->alpha = 0.0f;
         m.group->interactable = false;
       },
       0},
      // A panel drawn on top takes the pointer, but the focus is the keyboard's.
      {"covered by a panel drawn on top",
       [](Menu& m) {
         solid(element(m.r, m.group->object(), "cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
       },
       1},
  };
  for (const Case& c : cases) {
    Menu m;
    // Focus is given before the gate closes, so a missing Enter click is due to the gate and not
    // to a missing focus.
    UiSystem::of(m.r).setFocus(m.button);
    c.gate(m);
    m.tap(kOn, kOn);
    EXPECT_EQ(m.clicks, 0) << c.name << ": pointer";
    // clicks is not reset, but the pointer check has just shown it to be 0, so the count below
    // comes from Enter alone.
    m.frame({InputEvent::keyDown(Key::Enter)});
    EXPECT_EQ(m.clicks, c.enterClicks) << c.name << ": Enter";
  }
}

TEST(UiButton, AButtonDestroyedBetweenPressAndReleaseIsNotCalled) {
  Menu m;
  m.frame({InputEvent::mouseMove(kOn, {}), InputEvent::mouseDown(MouseButton::Left, kOn)});
  EXPECT_TRUE(m.button->pressed());
  // From here on m.button points to a destroyed object, so the rest of the test reads only the
  // click counter.
  m.r.destroy(m.button->object());
  // A frame passes with the button gone and the mouse still down, so the UI must drop its pressed
  // button before the release comes.
  m.frame();
  m.frame({InputEvent::mouseUp(MouseButton::Left, kOn)});
  EXPECT_EQ(m.clicks, 0);
}
