#pragma once
// The settings panel as a menu: opened over the pause panel, the title menu or the start-up
// screen, on the menu stack (which moves the focus and closes it with Escape or B). A press on a value steps
// to the next choice through the settings model, which applies and keeps it; the panel shows
// what the model holds, also after a change from outside it (F11).
#include <functional>
#include <string>
#include <vector>

#include "content/prefabs/SettingsPanel.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/FrameOrder.h"

namespace content {

class SettingsMenu : public engine::RuntimeSystem {
 public:
  static SettingsMenu& of(engine::Runtime& runtime);

  // Opens the panel (built on first use); `onClose` runs when it closes (Back, Escape, B).
  void open(engine::Runtime& runtime, std::function<void()> onClose);
  bool isOpen(const engine::Runtime& runtime) const;
  const SettingsPanel& panel() const { return panel_; }
  // The next choice in a row (`step` +1, as a press on the value or ">" gives it) or the one
  // before (-1, "<"). Numbers stop at their ends, so one press never takes the music from
  // full to silent; the other choices go round (the quality through `qualityLevels`, the
  // runtime's level names, and through Auto where it is offered).
  static GameSettings stepped(const GameSettings& now, const std::vector<std::string>& qualityLevels,
                              int row, int step = +1, bool autoOffered = false);
  // The quality row's text: the level, or "Auto (Medium)" while Auto's choice is in force.
  static std::string qualityText(const GameSettings& now, const SettingsModel& model);
  // How the panel writes a steering sensitivity: "1x", "1.1x", "1.25x".
  static std::string sensitivityText(float value);

  static constexpr float kVolumeStep = 0.1f;       // [Limit: > 0] of the full volume
  static constexpr float kSensitivityStep = 0.1f;  // [Limit: > 0] x the input
  static constexpr float kHudScaleStep = 0.25f;    // [Limit: > 0] x the HUD's size

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  void close(engine::Runtime& runtime);
  void step(engine::Runtime& runtime, int row, int step);
  int rowOf(const engine::ui::Button* button) const;  // -1: none
  void showValues(const GameSettings& now, const SettingsModel& model);

  SettingsPanel panel_;
  SettingsModel::Subscription shown_;
  std::function<void()> onClose_;
};

}  // namespace content
