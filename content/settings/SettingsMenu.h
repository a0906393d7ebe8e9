#pragma once
// The settings panel as a menu: opened over the pause panel or the start-up screen, on the
// menu stack (which moves the focus and closes it with Escape or B). A press on a value steps
// to the next choice through the settings model, which applies and keeps it; the panel shows
// what the model holds, also after a change from outside it (F11).
#include <functional>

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
  // The choice after the current one in a row, as a press gives it.
  static GameSettings stepped(const GameSettings& now, int row);

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  void close(engine::Runtime& runtime);
  void showValues(const GameSettings& now);

  SettingsPanel panel_;
  SettingsModel::Subscription shown_;
  std::function<void()> onClose_;
};

}  // namespace content
