// The menu stack: the top menu has the keys, one press does one thing, and a menu under
// another comes back with its focus when the one over it closes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using engine::input::GamepadButton;
using engine::input::InputEvent;
using engine::input::Key;
using engine::ui::Button;
using engine::ui::MenuStack;

namespace {

// The engine services are looked up from r by the member initialisers, so r has to stay declared
// before them. Callbacks add a line to said, which lets a test check both which callbacks ran and
// how often.
struct Menus : testing::Test {
  Runtime r;
  input::Input* input = &input::Input::of(r);
  ui::UiSystem* ui = &ui::UiSystem::of(r);
  MenuStack* stack = &MenuStack::of(r);
  std::vector<std::string> said;

  struct Built {
    SceneObject* root;
    std::vector<Button*> items;
  };
  // Builds a root object with buttons beneath it, named by index, so "Pause" with 3 items gives
  // Pause0 to Pause2. The root starts inactive, so a test that later finds it active knows that
  // opening the menu did it.
  Built menu(const std::string& name, int items) {
    Built b{&r.createObject(name), {}};
    for (int i = 0; i < items; ++i)
      b.items.push_back(&r.createObject(name + std::to_string(i), b.root).addComponent<Button>());
    b.root->setActive(false);
    return b;
  }
  // Fills in a menu and pushes it. Both callbacks run long after this call returns, so they copy b
  // and name instead of referring to the parameters.
  void open(const Built& b, const std::string& name) {
    MenuStack::Menu m;
    m.root = b.root;
    m.items = b.items;
    // Going back is logged and then closes the menu from inside its own callback, so the stack has
    // to cope with being changed while it handles a key.
    m.back = [this, b, name] {
      said.push_back("back " + name);
      stack->close(r, b.root);
    };
    // Logs the focused button's index and the direction: a step of -1 on items[1] gives "1 <".
    m.sideways = [this, b](Button* focused, int step) {
      for (size_t i = 0; i < b.items.size(); ++i)
        if (b.items[i] == focused) said.push_back(std::to_string(i) + (step < 0 ? " <" : " >"));
    };
    stack->push(r, std::move(m));
  }
  // Events are queued before the frame runs, so those passed together are all seen by that one
  // frame.
  void frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& e : events) input->queue(e);
    r.runFrame(1.0f / 60.0f);
  }
  // Down and up fall in the same frame, so no key stays held and two calls in a row count as two
  // presses.
  void press(Key k) { frame({InputEvent::keyDown(k), InputEvent::keyUp(k)}); }
};

}  // namespace

TEST_F(Menus, FocusCyclesThroughTheTopMenuByKeysAndPad) {
  const Built pause = menu("Pause", 3);
  open(pause, "pause");
  frame();
  EXPECT_TRUE(pause.root->activeSelf());
  EXPECT_EQ(ui->focused(), pause.items[0]);
  press(Key::Down);
  EXPECT_EQ(ui->focused(), pause.items[1]);
  press(Key::S);
  EXPECT_EQ(ui->focused(), pause.items[2]);
  press(Key::Down);
  EXPECT_EQ(ui->focused(), pause.items[0]) << "round from the last to the first";
  press(Key::W);
  EXPECT_EQ(ui->focused(), pause.items[2]);
  // The pad is announced before its button event. DpadUp is never released here, so the final
  // focus check also shows that holding it does not move the focus again.
  frame({InputEvent::gamepadAdded(0), InputEvent::gamepadButtonDown(0, GamepadButton::DpadUp)});
  EXPECT_EQ(ui->focused(), pause.items[1]);
  // Left and Right step the focused item's value; the focus stays.
  press(Key::Left);
  press(Key::D);
  frame({InputEvent::gamepadButtonDown(0, GamepadButton::DpadLeft)});
  EXPECT_EQ(said, (std::vector<std::string>{"1 <", "1 >", "1 <"}));
  EXPECT_EQ(ui->focused(), pause.items[1]);
}

TEST_F(Menus, EscapeClosesOnlyTheTopMenuAndTheOneUnderComesBackWithItsFocus) {
  const Built pause = menu("Pause", 3), settings = menu("Settings", 4);
  open(pause, "pause");
  frame();
  press(Key::Down);
  press(Key::Down);  // on the third: "Settings"
  // No frame runs between this and the checks below: pushing must itself hide the old menu, show
  // the new one and move the focus.
  open(settings, "settings");
  EXPECT_FALSE(pause.root->activeSelf()) << "hidden under the settings";
  EXPECT_TRUE(settings.root->activeSelf());
  EXPECT_EQ(ui->focused(), settings.items[0]);
  press(Key::Escape);
  EXPECT_EQ(said, (std::vector<std::string>{"back settings"})) << "one press, one menu";
  EXPECT_FALSE(settings.root->activeSelf());
  EXPECT_TRUE(pause.root->activeSelf());
  EXPECT_EQ(ui->focused(), pause.items[2]) << "its focus back";
  frame({InputEvent::gamepadAdded(0), InputEvent::gamepadButtonDown(0, GamepadButton::B)});
  EXPECT_EQ(said, (std::vector<std::string>{"back settings", "back pause"}));
  EXPECT_TRUE(stack->empty());
  EXPECT_EQ(ui->focused(), nullptr) << "what was focused before the first opened";
}

TEST_F(Menus, AMenuOpenedInAFrameReadsKeysFromTheNextAndTheOpenerWorksOnlyWithNoMenu) {
  const Built pause = menu("Pause", 2), settings = menu("Settings", 2);
  int opened = 0;
  // The callback holds references to this test's locals, so it may run only while the test body
  // does.
  stack->setOpener({Key::Escape, Key::P}, {GamepadButton::Start}, [&] {
    ++opened;
    open(pause, "pause");
  });
  press(Key::Escape);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(stack->isOpen(pause.root)) << "the press that opened it did not close it";
  // This Escape reaches the menu's back callback, which empties the stack; the opener must not
  // answer the same press by opening it again.
  press(Key::Escape);
  EXPECT_EQ(opened, 1) << "with a menu open, Escape is the menu's";
  EXPECT_TRUE(stack->empty());
  open(settings, "settings");
  // Closing a menu under others closes those over it too.
  open(pause, "pause");
  stack->close(r, settings.root);
  EXPECT_TRUE(stack->empty());
  EXPECT_FALSE(pause.root->activeSelf());
}
