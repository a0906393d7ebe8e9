#pragma once
// The pause panel: a canvas of its own over every scene's HUD and end screens, kept across
// scene loads, with a dimmed backdrop that keeps presses off the game below, the title
// "PAUSED" and the buttons Resume, Restart level, Settings and Quit, top to bottom; in a run
// with the title menu, Menu (back to it) comes before Quit. It starts hidden; whoever pauses
// the game shows it and wires the buttons.
#include <array>
#include <vector>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
}

namespace content {

struct PausePanel {
  enum Choice { Resume, Restart, Settings, Quit, Menu, kChoiceCount };
  engine::SceneObject* root = nullptr;
  std::array<engine::ui::Button*, kChoiceCount> buttons{};  // by Choice; Menu may be null
  std::vector<engine::ui::Button*> order;                   // top to bottom, the focus order
};

PausePanel buildPausePanel(engine::Runtime& runtime, bool withMenu = false);

}  // namespace content
