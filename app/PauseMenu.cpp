#include "app/PauseMenu.h"

#include <algorithm>

#include "content/prefabs/QuitQuestion.h"
#include "content/scenes/TitleMenu.h"
#include "content/settings/SettingsMenu.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

using engine::input::GamepadButton;
using engine::input::Key;

// Build index of the start-up screen, which has nothing to pause.
constexpr int kStartupScene = 0;

}  // namespace

PauseMenu::PauseMenu(bool readDevices, std::vector<ScriptStep> script, bool pauseOnFocusLoss)
    : readDevices_(readDevices), pauseOnFocusLoss_(pauseOnFocusLoss), script_(std::move(script)) {
  std::stable_sort(script_.begin(), script_.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
}

// At the end of the frame the devices hold this frame's presses, and the buttons have been
// clicked (in the input phase); a pause asked for now starts with the next frame. A scripted
// pause opens the panel in the input phase, so that the frame at its time shows it.
void PauseMenu::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase == engine::FramePhase::Input) openScripted(runtime);
  if (phase != engine::FramePhase::EndOfFrame) return;
  if (readDevices_) readDevices(runtime);
  runScript(runtime);
}

void PauseMenu::readDevices(engine::Runtime& runtime) {
  const auto& input = engine::input::Input::of(runtime);
  const bool lostFocus = pauseOnFocusLoss_ && focused_ && !input.windowFocused();
  focused_ = input.windowFocused();
  auto& stack = engine::ui::MenuStack::of(runtime);
  // Escape, P or Start pause when no menu is open; the open menus' own keys are the stack's.
  if (!openerSet_) {
    openerSet_ = true;
    stack.setOpener({Key::Escape, Key::P}, {GamepadButton::Start}, [this, &runtime] {
      if (pausable(runtime)) show(runtime);
    });
  }
  if (lostFocus && stack.empty() && pausable(runtime)) show(runtime);
}

bool PauseMenu::pausable(engine::Runtime& runtime) const {
  return !open_ && runtime.scenes().activeSceneIndex() != kStartupScene &&
         !runtime.scenes().pendingLoad();
}

void PauseMenu::runScript(engine::Runtime& runtime) {
  if (scriptedOpenSeconds_ >= 0.0) {
    if (!open_) {
      scriptedOpenSeconds_ = -1.0;
    } else if (runtime.time().paused) {
      // Counted in real time, and only over paused frames. The margin below absorbs rounding: ten
      // frames of 0.1 s add up to just under 1.
      scriptedOpenSeconds_ += runtime.time().realDeltaTime;
      // openScripted has already moved nextStep_ on, so the running step is the one before it.
      const ScriptStep& step = script_[nextStep_ - 1];
      if (scriptedOpenSeconds_ + 1e-6 >= step.seconds) {
        scriptedOpenSeconds_ = -1.0;
        const auto choice =
            step.restart ? content::PausePanel::Restart : content::PausePanel::Resume;
        panel_.buttons[choice]->click();
      }
    }
  }
}

void PauseMenu::openScripted(engine::Runtime& runtime) {
  // A step that falls due while the panel is open or a scene is loading is not lost: it waits
  // until both are over.
  if (nextStep_ < script_.size() && !open_ && !runtime.scenes().pendingLoad() &&
      runtime.time().time + 1e-9 >= script_[nextStep_].at) {
    const ScriptStep& step = script_[nextStep_++];
    show(runtime);
    // scriptedOpenSeconds_ stays negative on this path, so runScript presses no button to close
    // the panel.
    if (step.settings) {
      choose(runtime, content::PausePanel::Settings);  // left open: for pictures and tests
      return;
    }
    scriptedOpenSeconds_ = 0.0;
  }
}

void PauseMenu::show(engine::Runtime& runtime) {
  if (!panel_.root) {
    panel_ = content::buildPausePanel(runtime, content::TitleMenu::of(runtime) != nullptr);
    for (int i = 0; i < content::PausePanel::kChoiceCount; ++i)
      if (panel_.buttons[i]) panel_.buttons[i]->addListener([this, &runtime, i] {
        choose(runtime, static_cast<content::PausePanel::Choice>(i));
      });
  }
  engine::ui::MenuStack::Menu menu;
  menu.root = panel_.root;
  menu.items = panel_.order;
  menu.back = [this, &runtime] { hide(runtime); };  // Escape, B, and P or Start: resume
  menu.alsoBackKeys = {Key::P};
  menu.alsoBackButtons = {GamepadButton::Start};
  engine::ui::MenuStack::of(runtime).push(runtime, std::move(menu),
                                          panel_.buttons[content::PausePanel::Resume]);
  open_ = true;
  runtime.setPaused(true);
}

void PauseMenu::hide(engine::Runtime& runtime) {
  if (!open_) return;
  engine::ui::MenuStack::of(runtime).close(runtime, panel_.root);  // and the settings over it
  open_ = false;
  runtime.setPaused(false);
}

void PauseMenu::choose(engine::Runtime& runtime, content::PausePanel::Choice choice) {
  if (!open_) return;
  switch (choice) {
    case content::PausePanel::Resume:
      hide(runtime);
      break;
    case content::PausePanel::Restart:
      hide(runtime);
      runtime.scenes().loadScene(runtime.scenes().activeSceneIndex());
      break;
    case content::PausePanel::Settings:
      content::SettingsMenu::of(runtime).open(runtime, [] {});  // back to this panel on close
      break;
    case content::PausePanel::Quit:
      content::QuitQuestion::of(runtime).ask(runtime);
      break;
    case content::PausePanel::Menu:
      hide(runtime);
      if (auto* title = content::TitleMenu::of(runtime)) title->backToMenu(runtime);
      break;
    case content::PausePanel::kChoiceCount:
      break;
  }
}

}  // namespace app
