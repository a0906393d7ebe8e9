#pragma once
// The player's settings at run time: applied to the sound, the picture, the window and each
// race's HUD and joystick, changed from the settings panel (the pause panel's Settings, the
// start-up screen's), and saved when changed. One per run; headless runs never save.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "content/prefabs/SettingsPanel.h"
#include "content/settings/GameSettings.h"
#include "engine/core/FrameOrder.h"

namespace content {

class SettingsService : public engine::RuntimeSystem {
 public:
  // `saveTo` and `bestTimesTo` empty: changes and new best times last for the run only.
  SettingsService(GameSettings settings, std::filesystem::path saveTo, BestTimes bestTimes = {},
                  std::filesystem::path bestTimesTo = {});

  // The run's service, or nullptr when the run has none (tests).
  static SettingsService* of(engine::Runtime& runtime);

  const GameSettings& settings() const { return settings_; }
  void change(engine::Runtime& runtime, const GameSettings& settings);
  // The course's best race time after this one; a race time that beats it is kept, and saved
  // unless `saveBestTimes` is off (a pilot's demo races count for their own run only).
  struct BestOutcome {
    std::optional<double> best;  // [Units: s]
    bool newBest = false;
  };
  BestOutcome recordRace(const std::string& course, std::optional<double> raceSeconds);
  bool saveBestTimes = true;
  bool anyBestTime() const { return !bestTimes_.empty(); }

  // Set by a windowed run: switches the window to or from fullscreen.
  std::function<void(bool)> setFullscreen;

  // Opens the panel; `onClose` runs when Back (Escape, a pad's B) closes it.
  void openPanel(engine::Runtime& runtime, std::function<void()> onClose);
  bool panelOpen() const { return open_; }
  const SettingsPanel& panel() const { return panel_; }
  // Closed during the frame now running: its Escape or B is spent.
  bool closedThisFrame(const engine::Runtime& runtime) const;

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  void onSceneUnloaded(engine::Runtime&) override { sceneApplied_ = false; }

 private:
  void applyToDevices(engine::Runtime& runtime);
  void applyToScene(engine::Runtime& runtime);
  void step(engine::Runtime& runtime, int row);
  void showValues();
  void closePanel(engine::Runtime& runtime);
  void readKeys(engine::Runtime& runtime);

  GameSettings settings_;
  std::filesystem::path saveTo_;
  BestTimes bestTimes_;
  std::filesystem::path bestTimesTo_;
  SettingsPanel panel_;
  std::function<void()> onClose_;
  bool open_ = false;
  bool openedThisFrame_ = false;
  bool sceneApplied_ = false;
  uint64_t closedAtFrame_ = UINT64_MAX;
};

}  // namespace content
