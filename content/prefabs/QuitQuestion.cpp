/*
 * Confirms before the game is quit, with one panel that is built at the first ask and pushed on
 * the menu stack again at later ones. Going back only closes it; the other button requests the
 * quit.
 */
#include "content/prefabs/QuitQuestion.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/UiSystem.h"

namespace content {

QuitQuestion& QuitQuestion::of(engine::Runtime& runtime) {
  if (auto* question = runtime.system<QuitQuestion>()) return *question;
  return runtime.addSystem<QuitQuestion>();
}

void QuitQuestion::ask(engine::Runtime& runtime) {
  auto& stack = engine::ui::MenuStack::of(runtime);
  if (!panel_.root) {
    panel_ = buildConfirmPanel(runtime, "QuitPanel", "QUIT THE GAME?", "BACK", "QUIT");
    panel_.back->addListener(
        [this, &runtime] { engine::ui::MenuStack::of(runtime).close(runtime, panel_.root); });
    panel_.go->addListener([&runtime] { runtime.requestQuit(); });
  }
  // Asking again while the panel shows must not push it twice.
  if (stack.isOpen(panel_.root)) return;
  engine::ui::MenuStack::Menu menu;
  menu.root = panel_.root;
  menu.items = {panel_.back, panel_.go};
  menu.back = [this, &runtime] { engine::ui::MenuStack::of(runtime).close(runtime, panel_.root); };
  // With two buttons either direction leads to the other one, so the direction is ignored.
  menu.sideways = [this, &runtime](engine::ui::Button* focused, int) {
    engine::ui::UiSystem::of(runtime).setFocus(focused == panel_.back ? panel_.go : panel_.back);
  };
  stack.push(runtime, std::move(menu), panel_.back);
}

}  // namespace content
