#pragma once
// The open menus, the top one in charge. Keys and pads move the focus through the top menu's
// buttons (Up / Down, W / S, the d-pad, cycling round), step the focused one's value down or
// up (Left / Right, A / D, the d-pad, for a menu that has values) and go back from it
// (Escape, a pad's B, and any keys the menu adds); the mouse, touch, Enter and a pad's A press buttons as the
// UI system has them. A menu under another is hidden until the one over it goes, and then
// has its focus back. When no menu is open, the opener's keys open one (the pause panel).
// One press does one thing: the frame's Escape closes the top menu only, and a menu opened
// during a frame reads its first keys in the next.
//
//   stack.push({&panelRoot, {&resume, &quit}, [&] { stack.close(&panelRoot); }});
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/core/Handle.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

class Button;

class MenuStack : public RuntimeSystem {
 public:
  struct Menu {
    SceneObject* root = nullptr;    // shown while the menu is open and on top
    std::vector<Button*> items;     // the focus order
    std::function<void()> back;     // Escape or B (and `alsoBack`); usually closes the menu
    std::vector<input::Key> alsoBackKeys;
    std::vector<input::GamepadButton> alsoBackButtons;
    // Left (-1) or Right (+1) on the focused button; none: the keys do nothing here.
    std::function<void(Button* focused, int step)> sideways;
  };

  static MenuStack& of(Runtime& runtime);

  // Opens `menu` over the others with `focus` (else its first item) focused.
  void push(Runtime& runtime, Menu menu, Button* focus = nullptr);
  // Closes the menu with that root and every menu over it; the one under it comes back with
  // its focus, or, for the last, whatever was focused before the first opened.
  void close(Runtime& runtime, const SceneObject* root);
  bool isOpen(const SceneObject* root) const;
  bool empty() const { return menus_.empty(); }
  const SceneObject* top() const;

  // With no menu open, a press of one of these calls `open`.
  void setOpener(std::vector<input::Key> keys, std::vector<input::GamepadButton> buttons,
                 std::function<void()> open);

  void onPhase(FramePhase phase, Runtime& runtime) override;
  void onSceneUnloaded(Runtime& runtime) override;

 private:
  struct Open {
    Menu menu;
    Handle<SceneObject> alive;   // the root, which a scene load may take away
    Handle<Button> focusBefore;  // the focus when it opened
    uint64_t readsFromFrame = 0;  // not the frame it opened in
  };
  void readDevices(Runtime& runtime);

  std::vector<Open> menus_;
  std::vector<input::Key> openerKeys_;
  std::vector<input::GamepadButton> openerButtons_;
  std::function<void()> opener_;
};

}  // namespace engine::ui
