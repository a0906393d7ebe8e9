/*
 * Lays the run's flags over the kept settings to make current_, and tells subscribers which
 * settings changed. recompute() builds current_ afresh from its sources; change() edits those
 * sources, recomputes, saves, then tells, so listeners read the new values. Auto's choice sits
 * beside this: it moves qualityLevel() while current_.quality stays "Auto". Subscriptions hold the
 * listener list weakly, so one may outlive the model.
 */
#include "content/settings/SettingsModel.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace content {

struct SettingsModel::Subscription::Listeners {
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::shared_ptr<Listener>>> list;
};

// Ends this object's own listener first; a memberwise move would overwrite its id and leave that
// listener registered.
SettingsModel::Subscription& SettingsModel::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    end();
    listeners_ = std::move(other.listeners_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

SettingsModel::Subscription::~Subscription() {
  end();
}

void SettingsModel::Subscription::end() {
  // The lock fails once the model is gone or this object was moved from, and then there is nothing
  // to remove.
  if (auto listeners = listeners_.lock())
    std::erase_if(listeners->list, [this](const auto& e) { return e.first == id_; });
  listeners_.reset();
  id_ = 0;
}

SettingsModel::SettingsModel(GameSettings kept, SettingsOverlay flags, std::string machineQuality,
                             std::filesystem::path saveTo)
    : kept_(std::move(kept)),
      flags_(std::move(flags)),
      machineQuality_(std::move(machineQuality)),
      saveTo_(std::move(saveTo)),
      listeners_(std::make_shared<Subscription::Listeners>()) {
  recompute();
}

SettingsModel::~SettingsModel() = default;

SettingsModel* SettingsModel::of(engine::Runtime& runtime) {
  return runtime.system<SettingsModel>();
}

void SettingsModel::recompute() {
  GameSettings s = kept_;
  if (flags_.musicVolume) s.musicVolume = *flags_.musicVolume;
  if (flags_.effectsVolume) s.effectsVolume = *flags_.effectsVolume;
  if (flags_.quality) s.quality = *flags_.quality;
  if (flags_.fullscreen) s.fullscreen = *flags_.fullscreen;
  if (flags_.joystickOnRight) s.joystickOnRight = *flags_.joystickOnRight;
  if (flags_.steeringSensitivity) s.steeringSensitivity = *flags_.steeringSensitivity;
  if (flags_.hudScale) s.hudScale = *flags_.hudScale;
  if (flags_.difficulty) s.difficulty = *flags_.difficulty;
  // Comes after the flags, so only a quality that neither source names falls to Auto or the
  // machine's level.
  if (s.quality.empty()) s.quality = autoOffered_ ? kAuto : machineQuality_;
  current_ = s;
}

const std::string& SettingsModel::qualityLevel() const {
  if (!autoInForce()) return current_.quality;
  return autoChoice_.quality.empty() ? machineQuality_ : autoChoice_.quality;
}

void SettingsModel::offerAuto(AutoQualityChoice kept, std::filesystem::path keepIn) {
  autoOffered_ = true;
  autoChoice_ = std::move(kept);
  autoFile_ = std::move(keepIn);
  recompute();
}

void SettingsModel::chooseAuto(const AutoQualityChoice& choice, bool keep) {
  if (!autoOffered_) return;
  // A copy, since qualityLevel() returns a reference that can follow the assignment to autoChoice_
  // below.
  const std::string before = qualityLevel();
  autoChoice_ = choice;
  // Saved before the levels are compared, so a new window size is kept even where the level stays
  // the same.
  if (keep && !autoFile_.empty()) {
    std::string error;
    if (!saveAutoQuality(autoChoice_, autoFile_, &error)) engine::log::warning(error);
  }
  if (qualityLevel() == before) return;
  tell(SettingsChange{static_cast<uint16_t>(Setting::Quality)});
}

void SettingsModel::tell(SettingsChange what) {
  // A listener may end its own or another's subscription: the list is read as it stood.
  const auto listeners = listeners_->list;
  // The copied list shares ownership of each function, so one whose subscription ends during its
  // call isn't destroyed while it runs.
  for (const auto& [id, listener] : listeners) (*listener)(current_, what);
}

void SettingsModel::change(const GameSettings& wanted) {
  SettingsChange what;
  // Each setting the player changed: kept, and the run's flag over it gives way.
  auto take = [&](auto GameSettings::*field, auto& flag, Setting setting) {
    // Compared with current_, not kept_, so a flag's value the player left alone is not saved.
    // With 0.8 kept under a flag of 0.3, a wanted 0.3 leaves both; a wanted 0.4 is kept and drops
    // the flag.
    if (wanted.*field == current_.*field) return;
    kept_.*field = wanted.*field;
    flag.reset();
    what.mask |= static_cast<uint16_t>(setting);
  };
  take(&GameSettings::musicVolume, flags_.musicVolume, Setting::MusicVolume);
  take(&GameSettings::effectsVolume, flags_.effectsVolume, Setting::EffectsVolume);
  take(&GameSettings::quality, flags_.quality, Setting::Quality);
  take(&GameSettings::fullscreen, flags_.fullscreen, Setting::Fullscreen);
  take(&GameSettings::joystickOnRight, flags_.joystickOnRight, Setting::Joystick);
  take(&GameSettings::steeringSensitivity, flags_.steeringSensitivity, Setting::Sensitivity);
  take(&GameSettings::hudScale, flags_.hudScale, Setting::HudScale);
  take(&GameSettings::difficulty, flags_.difficulty, Setting::Difficulty);
  if (what.empty()) return;
  // The empty quality is what lets recompute() pick Auto again.
  if (kept_.quality == kAuto) kept_.quality.clear();
  recompute();
  if (!saveTo_.empty()) {
    std::string error;
    if (!saveSettings(kept_, saveTo_, &error)) engine::log::warning(error);
  }
  tell(what);
}

SettingsModel::Subscription SettingsModel::subscribe(Listener listener) {
  const uint64_t id = listeners_->nextId++;
  // The first call comes before the caller holds the Subscription, so the listener must not rely
  // on it then.
  auto shared = std::make_shared<Listener>(std::move(listener));
  listeners_->list.emplace_back(id, shared);
  (*shared)(current_, SettingsChange::all());
  return Subscription(listeners_, id);
}

}  // namespace content
