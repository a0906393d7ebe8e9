#include "content/settings/SettingsMenu.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

// The next step of a value that runs lo..hi by `step`, back to lo after hi.
float nextStep(float value, float lo, float hi, float step) {
  const float next = std::round((value + step) / step) * step;
  return next > hi + 1e-4f ? lo : next;
}

std::string percent(float value) {
  return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

std::string times(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2gx", value);
  return text;
}

}  // namespace

SettingsMenu& SettingsMenu::of(engine::Runtime& runtime) {
  if (auto* menu = runtime.system<SettingsMenu>()) return *menu;
  return runtime.addSystem<SettingsMenu>();
}

GameSettings SettingsMenu::stepped(const GameSettings& now, int row) {
  GameSettings s = now;
  switch (row) {
    case SettingsPanel::Music:
      s.musicVolume = nextStep(s.musicVolume, 0.0f, 1.0f, 0.2f);
      break;
    case SettingsPanel::Effects:
      s.effectsVolume = nextStep(s.effectsVolume, 0.0f, 1.0f, 0.2f);
      break;
    case SettingsPanel::Quality: {
      const auto& names = engine::render::QualitySettings::current().levelNames();
      int at = 0;
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s.quality) at = static_cast<int>(i);
      if (!names.empty()) s.quality = names[static_cast<size_t>(at + 1) % names.size()];
      break;
    }
    case SettingsPanel::Fullscreen:
      s.fullscreen = !s.fullscreen;
      break;
    case SettingsPanel::Joystick:
      s.joystickOnRight = !s.joystickOnRight;
      break;
    case SettingsPanel::Sensitivity:
      s.steeringSensitivity = nextStep(s.steeringSensitivity, GameSettings::kMinSensitivity,
                                       GameSettings::kMaxSensitivity, 0.25f);
      break;
    case SettingsPanel::HudScale:
      s.hudScale = nextStep(s.hudScale, GameSettings::kMinHudScale, GameSettings::kMaxHudScale,
                            0.25f);
      break;
    case SettingsPanel::Difficulty:
      s.difficulty = static_cast<content::Difficulty>((static_cast<int>(s.difficulty) + 1) %
                                                      static_cast<int>(kDifficultyNames.size()));
      break;
    default:
      break;
  }
  return s;
}

void SettingsMenu::open(engine::Runtime& runtime, std::function<void()> onClose) {
  SettingsModel* model = SettingsModel::of(runtime);
  if (!model) return;
  if (!panel_.root) {
    panel_ = buildSettingsPanel(runtime);
    for (int i = 0; i < SettingsPanel::kRowCount; ++i)
      panel_.values[i]->addListener([&runtime, i] {
        if (SettingsModel* m = SettingsModel::of(runtime))
          m->change(stepped(m->current(), i));
      });
    panel_.back->addListener([this, &runtime] { close(runtime); });
  }
  auto& stack = engine::ui::MenuStack::of(runtime);
  if (stack.isOpen(panel_.root)) return;
  onClose_ = std::move(onClose);
  shown_ = model->subscribe([this](const GameSettings& now, SettingsChange) { showValues(now); });
  std::vector<engine::ui::Button*> items(panel_.values.begin(), panel_.values.end());
  items.push_back(panel_.back);
  stack.push(runtime, {panel_.root, items, [this, &runtime] { close(runtime); }, {}, {}});
}

bool SettingsMenu::isOpen(const engine::Runtime& runtime) const {
  const auto* stack = runtime.system<engine::ui::MenuStack>();
  return panel_.root && stack && stack->isOpen(panel_.root);
}

void SettingsMenu::close(engine::Runtime& runtime) {
  if (!isOpen(runtime)) return;
  engine::ui::MenuStack::of(runtime).close(runtime, panel_.root);
  shown_ = {};
  if (auto closed = std::move(onClose_)) closed();
}

void SettingsMenu::showValues(const GameSettings& now) {
  if (!panel_.root) return;
  const std::string texts[SettingsPanel::kRowCount] = {
      percent(now.musicVolume),
      percent(now.effectsVolume),
      now.quality,
      now.fullscreen ? "ON" : "OFF",
      now.joystickOnRight ? "RIGHT" : "LEFT",
      times(now.steeringSensitivity),
      percent(now.hudScale),
      std::string(difficultyName(now.difficulty))};
  for (int i = 0; i < SettingsPanel::kRowCount; ++i)
    if (panel_.valueTexts[i]) panel_.valueTexts[i]->text = texts[i];
}

}  // namespace content
