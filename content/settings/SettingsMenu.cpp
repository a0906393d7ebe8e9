/*
 * Runs the settings panel as a menu whose rows all change settings by one path. A button press or
 * a sideways move becomes step(), which has stepped() make an altered copy of the current settings
 * and hands it to the model's change(). The model then calls back showValues(), so the texts come
 * from the model and not from the press. The panel is built once and kept, while the subscription
 * and the close callback belong to one opening.
 */
#include "content/settings/SettingsMenu.h"

#include <algorithm>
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

// A value that runs lo..hi by `step`, one step down (-1) or up (+1), stopping at the ends.
float stepBy(float value, float lo, float hi, float step, int direction) {
  // Rounding to a multiple of the step puts an off-grid value back on it: 0.72 up by 0.1 gives
  // 0.82, then 0.8. The clamp comes last, so the ends hold even where they are no multiple of the
  // step.
  const float next = std::round((value + direction * step) / step) * step;
  return std::clamp(next, lo, hi);
}

std::string percent(float value) {
  return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

// The next or previous of `count` choices, going round.
int around(int at, int direction, int count) {
  // The % operator keeps the sign, so count is added before the second one: one back from 0 among
  // 8 is -1, then 7. count must not be 0.
  return ((at + direction) % count + count) % count;
}

}  // namespace

SettingsMenu& SettingsMenu::of(engine::Runtime& runtime) {
  if (auto* menu = runtime.system<SettingsMenu>()) return *menu;
  return runtime.addSystem<SettingsMenu>();
}

std::string SettingsMenu::sensitivityText(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  // Two decimals are printed, so the trim stops at the point and can't reach zeros before it:
  // "1.00" becomes "1." and then "1", "1.10" becomes "1.1".
  out.erase(out.find_last_not_of('0') + 1);
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out + "x";
}

GameSettings SettingsMenu::stepped(const GameSettings& now,
                                   const std::vector<std::string>& qualityLevels, int row,
                                   int step, bool autoOffered) {
  GameSettings s = now;
  const int d = step < 0 ? -1 : +1;
  switch (row) {
    case SettingsPanel::Music:
      s.musicVolume = stepBy(s.musicVolume, 0.0f, 1.0f, kVolumeStep, d);
      break;
    case SettingsPanel::Effects:
      s.effectsVolume = stepBy(s.effectsVolume, 0.0f, 1.0f, kVolumeStep, d);
      break;
    case SettingsPanel::Quality: {
      // Auto comes first, before the lowest level, where it is offered.
      std::vector<std::string> names = qualityLevels;
      if (autoOffered) names.insert(names.begin(), SettingsModel::kAuto);
      // A quality that is not in the list counts as the first entry, and the step goes on from
      // there.
      int at = 0;
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s.quality) at = static_cast<int>(i);
      if (!names.empty())
        s.quality = names[static_cast<size_t>(around(at, d, static_cast<int>(names.size())))];
      break;
    }
    case SettingsPanel::Fullscreen:
      s.fullscreen = !s.fullscreen;
      break;
    case SettingsPanel::Joystick:
      s.joystickOnRight = !s.joystickOnRight;
      break;
    case SettingsPanel::Sensitivity:
      s.steeringSensitivity = stepBy(s.steeringSensitivity, GameSettings::kMinSensitivity,
                                     GameSettings::kMaxSensitivity, kSensitivityStep, d);
      break;
    case SettingsPanel::HudScale:
      s.hudScale = stepBy(s.hudScale, GameSettings::kMinHudScale, GameSettings::kMaxHudScale,
                          kHudScaleStep, d);
      break;
    case SettingsPanel::Difficulty:
      s.difficulty = static_cast<content::Difficulty>(
          around(static_cast<int>(s.difficulty), d, static_cast<int>(kDifficultyNames.size())));
      break;
    default:
      break;
  }
  return s;
}

void SettingsMenu::step(engine::Runtime& runtime, int row, int direction) {
  // Steps start from current(), flags included, so a press moves on from the value shown. At the
  // end of a range the copy equals current() and change() does nothing.
  if (SettingsModel* m = SettingsModel::of(runtime))
    m->change(stepped(m->current(), engine::render::QualitySettings::of(runtime).levelNames(), row,
                      direction, m->autoOffered()));
}

int SettingsMenu::rowOf(const engine::ui::Button* button) const {
  for (int i = 0; i < SettingsPanel::kRowCount; ++i)
    if (button && (button == panel_.values[i] || button == panel_.less[i] || button == panel_.more[i]))
      return i;
  return -1;
}

void SettingsMenu::open(engine::Runtime& runtime, std::function<void()> onClose) {
  SettingsModel* model = SettingsModel::of(runtime);
  if (!model) return;
  // Listeners are added only when the panel is built; adding them at each opening would make one
  // press step several times.
  if (!panel_.root) {
    panel_ = buildSettingsPanel(runtime);
    for (int i = 0; i < SettingsPanel::kRowCount; ++i) {
      panel_.values[i]->addListener([this, &runtime, i] { step(runtime, i, +1); });
      panel_.less[i]->addListener([this, &runtime, i] { step(runtime, i, -1); });
      panel_.more[i]->addListener([this, &runtime, i] { step(runtime, i, +1); });
    }
    panel_.back->addListener([this, &runtime] { close(runtime); });
  }
  auto& stack = engine::ui::MenuStack::of(runtime);
  if (stack.isOpen(panel_.root)) return;
  onClose_ = std::move(onClose);
  // subscribe calls showValues before it returns, so the panel must exist by now, and its texts
  // are set before it goes on the stack.
  shown_ = model->subscribe(
      [this, model](const GameSettings& now, SettingsChange) { showValues(now, *model); });
  std::vector<engine::ui::Button*> items(panel_.values.begin(), panel_.values.end());
  items.push_back(panel_.back);
  engine::ui::MenuStack::Menu menu{panel_.root, items, [this, &runtime] { close(runtime); }, {}, {}, {}};
  // Left and Right step the focused row's value down and up.
  menu.sideways = [this, &runtime](engine::ui::Button* focused, int direction) {
    // Back belongs to no row, so a sideways move on it does nothing.
    if (const int row = rowOf(focused); row >= 0) step(runtime, row, direction);
  };
  stack.push(runtime, std::move(menu));
}

bool SettingsMenu::isOpen(const engine::Runtime& runtime) const {
  const auto* stack = runtime.system<engine::ui::MenuStack>();
  return panel_.root && stack && stack->isOpen(panel_.root);
}

void SettingsMenu::close(engine::Runtime& runtime) {
  if (!isOpen(runtime)) return;
  engine::ui::MenuStack::of(runtime).close(runtime, panel_.root);
  shown_ = {};
  // The callback is moved to a local first, so it may open the menu again and store a new onClose_
  // while it runs.
  if (auto closed = std::move(onClose_)) closed();
}

std::string SettingsMenu::qualityText(const GameSettings& now, const SettingsModel& model) {
  if (!model.autoInForce()) return now.quality;
  return std::string(SettingsModel::kAuto) + " (" + model.qualityLevel() + ")";
}

void SettingsMenu::showValues(const GameSettings& now, const SettingsModel& model) {
  if (!panel_.root) return;
  // The order must match the SettingsPanel row numbers, which index valueTexts.
  const std::string texts[SettingsPanel::kRowCount] = {
      percent(now.musicVolume),
      percent(now.effectsVolume),
      qualityText(now, model),
      now.fullscreen ? "ON" : "OFF",
      now.joystickOnRight ? "RIGHT" : "LEFT",
      sensitivityText(now.steeringSensitivity),
      percent(now.hudScale),
      std::string(difficultyName(now.difficulty))};
  for (int i = 0; i < SettingsPanel::kRowCount; ++i)
    if (panel_.valueTexts[i]) panel_.valueTexts[i]->text = texts[i];
}

}  // namespace content
