#pragma once
// A question before something that cannot be taken back (quitting the game): its own canvas
// over the menus, kept across scene loads, with the question and two buttons, the one that
// goes back first. It starts hidden; whoever asks shows it and wires the buttons.
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
}

namespace content {

struct ConfirmPanel {
  engine::SceneObject* root = nullptr;
  engine::ui::Button* back = nullptr;  // keeps things as they are (and has the focus first)
  engine::ui::Button* go = nullptr;    // does it
};

ConfirmPanel buildConfirmPanel(engine::Runtime& runtime, const char* name, const char* question,
                               const char* backText, const char* goText);

}  // namespace content
