#pragma once
// The run's settings, and their only writer. It holds what the settings file keeps and this
// run's flags laid over it; what the run uses is `current()`. A change the player makes (the
// settings panel, F11) goes through `change()`: the settings it touches are kept and saved,
// and a flag over one of them gives way to the player's choice. Flags themselves are never
// saved. Whoever applies a setting subscribes and is told which settings changed:
//
//   auto subscription = SettingsModel::of(runtime)->subscribe(
//       [this](const GameSettings& now, SettingsChange what) {
//         if (what.has(Setting::HudScale)) canvas.referenceResolution = ...;
//       });  // told once at once (every setting), then at each change, until it goes
//
// Quality "Auto" (offered in a window the player plays, not in headless or scripted runs): a
// quality that neither the file nor a flag names is Auto's, measured on this machine
// (AutoQuality) and kept in the cache folder; current().quality then reads kAuto and
// qualityLevel() the level drawn. A level the player picks always wins over Auto.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/settings/GameSettings.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}

namespace content {

enum class Setting : uint16_t {
  MusicVolume = 1 << 0,
  EffectsVolume = 1 << 1,
  Quality = 1 << 2,
  Fullscreen = 1 << 3,
  Joystick = 1 << 4,
  Sensitivity = 1 << 5,
  HudScale = 1 << 6,
  Difficulty = 1 << 7,
};

// The settings a change touched.
struct SettingsChange {
  uint16_t mask = 0;
  bool has(Setting s) const { return (mask & static_cast<uint16_t>(s)) != 0; }
  bool empty() const { return mask == 0; }
  static SettingsChange all() { return {0xffff}; }
};

// This run's flags: values over the kept settings for the run only.
struct SettingsOverlay {
  std::optional<float> musicVolume;
  std::optional<float> effectsVolume;
  std::optional<std::string> quality;
  std::optional<bool> fullscreen;
  std::optional<bool> joystickOnRight;
  std::optional<float> steeringSensitivity;
  std::optional<float> hudScale;
  std::optional<Difficulty> difficulty;
};

class SettingsModel : public engine::RuntimeSystem {
 public:
  using Listener = std::function<void(const GameSettings& now, SettingsChange what)>;

  // `kept`: the settings file's; `saveTo` empty: nothing is saved (headless runs, tests).
  // `machineQuality`: the level when neither the file nor a flag names one.
  SettingsModel(GameSettings kept, SettingsOverlay flags, std::string machineQuality,
                std::filesystem::path saveTo);
  ~SettingsModel() override;

  // The run's model, or nullptr when the run has none (tests).
  static SettingsModel* of(engine::Runtime& runtime);

  static constexpr const char* kAuto = "Auto";

  // What the run uses: the kept settings with the flags over them, the quality named (or
  // kAuto when Auto's choice is in force).
  const GameSettings& current() const { return current_; }
  // The quality level the picture uses: current().quality, or Auto's choice.
  const std::string& qualityLevel() const;
  // What the settings file holds (a quality of "" is the machine's own).
  const GameSettings& kept() const { return kept_; }

  // The player's change: each setting where `wanted` differs from current() is kept (and
  // saved), its flag dropped, and the subscribers told. A change that changes nothing tells
  // nobody and writes nothing.
  // A quality of kAuto hands the level back to Auto (kept in the file as "").
  void change(const GameSettings& wanted);

  // From now on a quality nobody names is Auto's: `kept` is its choice from an earlier run
  // (none: the machine's quality until measured), kept again in `keepIn` (empty: never).
  // Call before anyone subscribes.
  void offerAuto(AutoQualityChoice kept, std::filesystem::path keepIn);
  bool autoOffered() const { return autoOffered_; }
  bool autoInForce() const { return current_.quality == kAuto; }
  const AutoQualityChoice& autoChoice() const { return autoChoice_; }
  // Auto's new choice: drawn at once where Auto is in force (subscribers told of the quality),
  // and kept for this machine when `keep` (a level still being tried is not).
  void chooseAuto(const AutoQualityChoice& choice, bool keep);

  // Ends the subscription when it goes (a scene's component holds one for its scene).
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&&) noexcept;
    ~Subscription();

   private:
    friend class SettingsModel;
    struct Listeners;
    Subscription(std::weak_ptr<Listeners> listeners, uint64_t id)
        : listeners_(std::move(listeners)), id_(id) {}
    void end();
    std::weak_ptr<Listeners> listeners_;
    uint64_t id_ = 0;
  };
  // `listener` hears of every setting at once, then of each change.
  [[nodiscard]] Subscription subscribe(Listener listener);

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  void recompute();
  void tell(SettingsChange what);

  GameSettings kept_;
  SettingsOverlay flags_;
  std::string machineQuality_;
  std::filesystem::path saveTo_;
  bool autoOffered_ = false;
  AutoQualityChoice autoChoice_;
  std::filesystem::path autoFile_;
  GameSettings current_;
  std::shared_ptr<Subscription::Listeners> listeners_;
};

}  // namespace content
