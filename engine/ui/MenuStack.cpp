/*
 * Keeps the open menus in a vector whose last entry is on top, and turns the frame's key and pad
 * presses into actions on that entry. push() hides the menu below and remembers the focus; close()
 * undoes both. Input is read once the frame's other phases are done, and a press goes to the
 * opener only while the vector is empty. Roots are reached through handles, so a menu whose root
 * has been destroyed is skipped instead of touched.
 */
#include "engine/ui/MenuStack.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

using input::GamepadButton;
using input::Key;

MenuStack& MenuStack::of(Runtime& runtime) {
  if (auto* stack = runtime.system<MenuStack>()) return *stack;
  return runtime.addSystem<MenuStack>();
}

void MenuStack::push(Runtime& runtime, Menu menu, Button* focus) {
  auto& ui = UiSystem::of(runtime);
  if (!menus_.empty())
    if (SceneObject* under = menus_.back().alive.get()) under->setActive(false);
  Open open{std::move(menu), {}, ui.focused(), runtime.time().nextFrameIndex()};
  open.alive = open.menu.root;
  if (open.menu.root) open.menu.root->setActive(true);
  if (!focus && !open.menu.items.empty()) focus = open.menu.items.front();
  ui.setFocus(focus);
  menus_.push_back(std::move(open));
}

// Closing a menu in the middle takes the ones above it along: with A, B, C open, closing B hides B
// and C and shows A again. A root that isn't open changes nothing.
void MenuStack::close(Runtime& runtime, const SceneObject* root) {
  const auto it = std::find_if(menus_.begin(), menus_.end(),
                               [root](const Open& o) { return o.menu.root == root; });
  if (it == menus_.end()) return;
  auto& ui = UiSystem::of(runtime);
  // Read before the erase destroys the entry. It belongs to the lowest menu being closed, so the
  // focus skips back past the menus above it.
  Button* focus = it->focusBefore.get();
  for (auto o = it; o != menus_.end(); ++o)
    if (SceneObject* gone = o->alive.get()) gone->setActive(false);
  menus_.erase(it, menus_.end());
  if (!menus_.empty())
    if (SceneObject* under = menus_.back().alive.get()) under->setActive(true);
  ui.setFocus(focus);
}

bool MenuStack::isOpen(const SceneObject* root) const {
  return std::any_of(menus_.begin(), menus_.end(),
                     [root](const Open& o) { return o.menu.root == root; });
}

const SceneObject* MenuStack::top() const {
  return menus_.empty() ? nullptr : menus_.back().menu.root;
}

void MenuStack::setOpener(std::vector<Key> keys, std::vector<GamepadButton> buttons,
                          std::function<void()> open) {
  openerKeys_ = std::move(keys);
  openerButtons_ = std::move(buttons);
  opener_ = std::move(open);
}

// At the end of the frame the devices hold this frame's presses and the buttons have been
// pressed (in the input phase).
void MenuStack::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase == FramePhase::EndOfFrame) readDevices(runtime);
}

// A menu pushed with a null root never had a live handle, so the root test keeps it from being
// taken for a destroyed one.
void MenuStack::onSceneUnloaded(Runtime&) {
  // Menus of the old scene went with it; those kept across scenes stay open.
  std::erase_if(menus_, [](const Open& o) { return o.menu.root && !o.alive.get(); });
}

void MenuStack::readDevices(Runtime& runtime) {
  const auto& input = input::Input::of(runtime);
  auto pressed = [&input](const std::vector<Key>& keys,
                          const std::vector<GamepadButton>& buttons) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.keyDown(k); }) ||
           std::any_of(buttons.begin(), buttons.end(),
                       [&](GamepadButton b) { return input.gamepadButtonDown(b); });
  };
  if (menus_.empty()) {
    if (opener_ && pressed(openerKeys_, openerButtons_)) opener_();
    // Returns even when the opener has just pushed a menu, so the same press isn't read again as
    // that menu's input.
    return;
  }
  const Open& top = menus_.back();
  if (runtime.time().frameCount < top.readsFromFrame) return;  // the press that opened it
  if (pressed({Key::Escape}, {GamepadButton::B}) ||
      pressed(top.menu.alsoBackKeys, top.menu.alsoBackButtons)) {
    if (top.menu.back) top.menu.back();
    return;
  }
  if (top.menu.sideways) {
    int step = 0;
    if (pressed({Key::Left, Key::A}, {GamepadButton::DpadLeft})) step = -1;
    // Tested second, so right wins when both directions are pressed in one frame.
    if (pressed({Key::Right, Key::D}, {GamepadButton::DpadRight})) step = +1;
    if (step != 0) {
      const auto sideways = top.menu.sideways;  // it may close the menu
      sideways(UiSystem::of(runtime).focused(), step);
      return;
    }
  }
  int move = 0;
  if (pressed({Key::Up, Key::W}, {GamepadButton::DpadUp})) move = -1;
  if (pressed({Key::Down, Key::S}, {GamepadButton::DpadDown})) move = +1;
  const auto& items = top.menu.items;
  if (move == 0 || items.empty()) return;
  auto& ui = UiSystem::of(runtime);
  const int n = static_cast<int>(items.size());
  // Stays 0 when the focus is on none of the items, so Down then goes to the second item and Up to
  // the last.
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (ui.focused() == items[static_cast<size_t>(i)]) at = i;
  // Adding n keeps the sum from going negative: with 3 items, Up from 0 gives (0 - 1 + 3) % 3 = 2.
  ui.setFocus(items[static_cast<size_t>((at + move + n) % n)]);
}

}  // namespace engine::ui
