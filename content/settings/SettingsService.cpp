/*
 * Keeps one copy of the player's settings and best times and pushes the settings out to the audio
 * groups, the quality level, the window and the current scene. A press on a panel row goes through
 * step, which edits a copy, to change, which stores it, applies it, marks the scene as stale and
 * saves. onPhase then brings the scene up to date and, at the end of the frame, reads the keys for
 * an open panel.
 */
#include "content/settings/SettingsService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/JoystickView.h"

namespace content {
namespace {

using engine::input::GamepadButton;
using engine::input::Key;

constexpr const char* kQualities[] = {"Low", "Medium", "High"};
const glm::vec2 kHudReference{1280.0f, 720.0f};  // the race HUD's own reference size
// Where the joystick's ring sits, from the bottom corner on its side. [Units: canvas units]
constexpr float kJoystickInset = 150.0f;

// The next step of a value that runs lo..hi by `step`, back to lo after hi.
float nextStep(float value, float lo, float hi, float step) {
  // Rounding snaps the result to a multiple of step, so an off-grid value joins the grid: 0.55 by
  // 0.2 gives 0.75, which becomes 0.8. The small tolerance on hi keeps a float that lands a hair
  // above it from wrapping early; 1.0 goes to 1.2 and so back to lo.
  const float next = std::round((value + step) / step) * step;
  return next > hi + 1e-4f ? lo : next;
}

// Rounds instead of truncating, so a product such as 28.999 reads 29 and not 28.
std::string percent(float value) {
  return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

// Two significant digits with trailing zeros dropped: 0.75 gives "0.75x" and 1.0 gives "1x".
std::string times(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2gx", value);
  return text;
}

}  // namespace

// Nothing is applied here: sceneApplied_ starts false, so the first Input or EndOfFrame phase does
// it.
SettingsService::SettingsService(GameSettings settings, std::filesystem::path saveTo,
                                 BestTimes bestTimes, std::filesystem::path bestTimesTo)
    : settings_(std::move(settings)),
      saveTo_(std::move(saveTo)),
      bestTimes_(std::move(bestTimes)),
      bestTimesTo_(std::move(bestTimesTo)) {}

// Without a race time this is a plain lookup. A failed save is logged and the new best still
// counts for this run.
SettingsService::BestOutcome SettingsService::recordRace(const std::string& course,
                                                         std::optional<double> raceSeconds) {
  BestOutcome outcome;
  if (raceSeconds && bestTimes_.record(course, *raceSeconds)) {
    outcome.newBest = true;
    std::string error;
    if (saveBestTimes && !bestTimesTo_.empty() && !bestTimes_.save(bestTimesTo_, &error))
      engine::log::warning(error);
  }
  // Read after record, so a new best comes back as the best.
  outcome.best = bestTimes_.best(course);
  return outcome;
}

SettingsService* SettingsService::of(engine::Runtime& runtime) {
  return runtime.system<SettingsService>();
}

void SettingsService::change(engine::Runtime& runtime, const GameSettings& settings) {
  // Compared before settings_ is overwritten; the window is switched only on a real difference,
  // not on each volume step.
  const bool fullscreenChanged = settings.fullscreen != settings_.fullscreen;
  settings_ = settings;
  applyToDevices(runtime);
  // HUD and joystick wait for the next onPhase that finds this flag false.
  sceneApplied_ = false;
  if (fullscreenChanged && setFullscreen) setFullscreen(settings_.fullscreen);
  if (open_) showValues();  // also a change from outside the panel (F11)
  // Saving comes last because this return skips whatever follows it when there is no path.
  if (saveTo_.empty()) return;
  std::string error;
  if (!saveSettings(settings_, saveTo_, &error)) engine::log::warning(error);
}

// Sets absolute values, so repeated calls do no harm. An empty or unknown quality name leaves the
// current level as it is.
void SettingsService::applyToDevices(engine::Runtime& runtime) {
  auto& device = engine::audio::AudioSystem::of(runtime).device();
  device.setGroupVolume(engine::audio::AudioGroup::Music, settings_.musicVolume);
  device.setGroupVolume(engine::audio::AudioGroup::Effects, settings_.effectsVolume);
  auto& quality = engine::render::QualitySettings::current();
  if (!settings_.quality.empty() && quality.levelIndex(settings_.quality) >= 0)
    quality.setLevel(quality.levelIndex(settings_.quality));
}

// The race's HUD and joystick, once per scene (and after each change).
void SettingsService::applyToScene(engine::Runtime& runtime) {
  // Set even when the scene has no HUD or joystick, so such a scene is not searched again every
  // frame.
  sceneApplied_ = true;
  if (auto* hud = runtime.findObject("HUD"))
    if (auto* canvas = hud->getComponent<engine::ui::Canvas>())
      canvas->referenceResolution = kHudReference / settings_.hudScale;
  if (auto* view = runtime.findComponent<UI::JoystickView>()) {
    if (auto* stick = view->getComponent<engine::input::Joystick>())
      stick->setSensitivity(settings_.steeringSensitivity);
    if (auto* rect = view->getComponent<engine::ui::UiRect>()) {
      const float side = settings_.joystickOnRight ? 1.0f : 0.0f;
      rect->anchorMin = rect->anchorMax = {side, 0.0f};
      // The offset points inward from the chosen corner: -150 across on the right, +150 on the
      // left, 150 up on both.
      rect->anchoredPosition = {settings_.joystickOnRight ? -kJoystickInset : kJoystickInset,
                                kJoystickInset};
    }
  }
}

void SettingsService::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase == engine::FramePhase::Input && !sceneApplied_) {
    applyToDevices(runtime);
    applyToScene(runtime);
  }
  if (phase != engine::FramePhase::EndOfFrame) return;
  // Catches a change made during this frame, after its Input phase.
  if (!sceneApplied_) applyToScene(runtime);
  if (open_ && !openedThisFrame_) readKeys(runtime);
  openedThisFrame_ = false;
}

// Closing wins over moving. If up and down are pressed together, down wins because it is tested
// last.
void SettingsService::readKeys(engine::Runtime& runtime) {
  const auto& input = engine::input::Input::of(runtime);
  if (input.keyDown(Key::Escape) || input.gamepadButtonDown(GamepadButton::B)) {
    closePanel(runtime);
    return;
  }
  int move = 0;
  if (input.keyDown(Key::Up) || input.keyDown(Key::W) ||
      input.gamepadButtonDown(GamepadButton::DpadUp))
    move = -1;
  if (input.keyDown(Key::Down) || input.keyDown(Key::S) ||
      input.gamepadButtonDown(GamepadButton::DpadDown))
    move = +1;
  if (move == 0) return;
  std::array<engine::ui::Button*, SettingsPanel::kRowCount + 1> order{};
  for (int i = 0; i < SettingsPanel::kRowCount; ++i) order[i] = panel_.values[i];
  order.back() = panel_.back;
  auto& ui = engine::ui::UiSystem::of(runtime);
  const int n = static_cast<int>(order.size());
  // When none of these buttons has the focus, the move counts from the first row.
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (ui.focused() == order[i]) at = i;
  // Adding n keeps the index from going negative: with n = 9, up from row 0 gives (0 - 1 + 9) % 9
  // = 8, the Back button.
  ui.setFocus(order[(at + move + n) % n]);
}

void SettingsService::openPanel(engine::Runtime& runtime, std::function<void()> onClose) {
  // Built on the first opening and reused later. The listeners are added inside this branch so
  // that reopening does not make one press step twice; they hold this and runtime by reference, so
  // both must outlive the buttons.
  if (!panel_.root) {
    panel_ = buildSettingsPanel(runtime);
    for (int i = 0; i < SettingsPanel::kRowCount; ++i)
      panel_.values[i]->addListener([this, &runtime, i] { step(runtime, i); });
    panel_.back->addListener([this, &runtime] { closePanel(runtime); });
  }
  onClose_ = std::move(onClose);
  showValues();
  panel_.root->setActive(true);
  engine::ui::UiSystem::of(runtime).setFocus(panel_.values[0]);
  open_ = true;
  openedThisFrame_ = true;  // the press that opened it is not read again
}

bool SettingsService::closedThisFrame(const engine::Runtime& runtime) const {
  // closedAtFrame_ starts at UINT64_MAX, which matches no real frame before the first close.
  return closedAtFrame_ == runtime.time().frameCount;
}

void SettingsService::closePanel(engine::Runtime& runtime) {
  if (!open_) return;
  open_ = false;
  closedAtFrame_ = runtime.time().frameCount;
  panel_.root->setActive(false);
  engine::ui::UiSystem::of(runtime).setFocus(nullptr);
  // The callback is moved to a local and run last, with the panel already closed, so it may call
  // openPanel with a new callback without replacing the one that is running.
  if (auto close = std::move(onClose_)) close();
}

// One press on a value: the next choice, applied and saved at once.
void SettingsService::step(engine::Runtime& runtime, int row) {
  if (!open_) return;
  GameSettings s = settings_;
  switch (row) {
    case SettingsPanel::Music:
      s.musicVolume = nextStep(s.musicVolume, 0.0f, 1.0f, 0.2f);
      break;
    case SettingsPanel::Effects:
      s.effectsVolume = nextStep(s.effectsVolume, 0.0f, 1.0f, 0.2f);
      break;
    case SettingsPanel::Quality: {
      const std::string now = s.quality.empty()
                                  ? engine::render::QualitySettings::current().levelName()
                                  : s.quality;
      // A name outside the list counts as Low, so the next press gives Medium.
      int at = 0;
      for (int i = 0; i < 3; ++i)
        if (now == kQualities[i]) at = i;
      s.quality = kQualities[(at + 1) % 3];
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
      // Wraps by the number of names, so the enum must run from 0 without gaps and have one name
      // per value.
      s.difficulty = static_cast<content::Difficulty>((static_cast<int>(s.difficulty) + 1) %
                                                      static_cast<int>(kDifficultyNames.size()));
      break;
    default:
      return;
  }
  change(runtime, s);
  showValues();
}

void SettingsService::showValues() {
  if (!panel_.root) return;
  const std::string quality = settings_.quality.empty()
                                  ? engine::render::QualitySettings::current().levelName()
                                  : settings_.quality;
  // Text i goes to row i, so this order must match the row numbers used in step.
  const std::string texts[SettingsPanel::kRowCount] = {
      percent(settings_.musicVolume),
      percent(settings_.effectsVolume),
      quality,
      settings_.fullscreen ? "ON" : "OFF",
      settings_.joystickOnRight ? "RIGHT" : "LEFT",
      times(settings_.steeringSensitivity),
      percent(settings_.hudScale),
      std::string(difficultyName(settings_.difficulty))};
  for (int i = 0; i < SettingsPanel::kRowCount; ++i) panel_.valueTexts[i]->text = texts[i];
}

}  // namespace content
