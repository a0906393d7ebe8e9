#pragma once
// The settings panel: its own canvas over the pause panel and the start-up screen, kept
// across scene loads, with one row per setting (its name on the left, its value on a button
// that steps to the next choice, between a "<" and a ">" that step down and up) and Back at
// the bottom. It starts hidden.
#include <array>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace content {

struct SettingsPanel {
  enum Row {
    Music,
    Effects,
    Quality,
    Fullscreen,
    Joystick,
    Sensitivity,
    HudScale,
    Difficulty,
    kRowCount
  };
  engine::SceneObject* root = nullptr;
  std::array<engine::ui::Button*, kRowCount> values{};
  std::array<engine::ui::Button*, kRowCount> less{};  // "<": the choice before
  std::array<engine::ui::Button*, kRowCount> more{};  // ">": the choice after
  std::array<engine::ui::Text*, kRowCount> valueTexts{};
  engine::ui::Button* back = nullptr;
};

SettingsPanel buildSettingsPanel(engine::Runtime& runtime);

}  // namespace content
