#pragma once
// The pause panel: a canvas of its own over every scene's HUD and end screens, kept across
// scene loads, with a dimmed backdrop that keeps presses off the game below, the title
// "PAUSED" and the buttons Resume, Restart level, Settings and Quit, top to bottom. It starts
// hidden; whoever pauses the game shows it and wires the buttons.
#include <array>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
}

namespace content {

struct PausePanel {
  enum Choice { Resume, Restart, Settings, Quit, kChoiceCount };
  engine::SceneObject* root = nullptr;
  std::array<engine::ui::Button*, kChoiceCount> buttons{};  // in the order of Choice
};

PausePanel buildPausePanel(engine::Runtime& runtime);

}  // namespace content
