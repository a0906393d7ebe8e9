#pragma once
// The title menu: its own canvas over the start-up screen's sky, kept across scene loads, with
// the game's name and the buttons Race, Time Trial, Playground, Settings and Quit, top to
// bottom. It starts hidden; the title menu shows it and wires the buttons.
#include <array>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
}

namespace content {

struct TitlePanel {
  enum Choice { Race, TimeTrial, Playground, Settings, Quit, kChoiceCount };
  engine::SceneObject* root = nullptr;
  std::array<engine::ui::Button*, kChoiceCount> buttons{};  // in the order of Choice
};

TitlePanel buildTitlePanel(engine::Runtime& runtime);

}  // namespace content
