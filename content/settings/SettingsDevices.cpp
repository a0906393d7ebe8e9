/*
 * Subscribes to the settings model for the run's sound and picture; the subscription's first call
 * applies every setting, and later ones only those in the mask.
 */
#include "content/settings/SettingsDevices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/render/QualitySettings.h"

namespace content {

SettingsDevices::SettingsDevices(engine::Runtime& runtime, SettingsModel& model) {
  subscription_ = model.subscribe([&runtime, &model](const GameSettings& now,
                                                     SettingsChange what) {
    auto& device = engine::audio::AudioSystem::of(runtime).device();
    if (what.has(Setting::MusicVolume))
      device.setGroupVolume(engine::audio::AudioGroup::Music, now.musicVolume);
    if (what.has(Setting::EffectsVolume))
      device.setGroupVolume(engine::audio::AudioGroup::Effects, now.effectsVolume);
    if (what.has(Setting::Quality)) {
      auto& quality = engine::render::QualitySettings::of(runtime);
      // now.quality can read "Auto", so the level's name comes from the model; a negative index
      // leaves the level as it is.
      if (const int level = quality.levelIndex(model.qualityLevel()); level >= 0)
        quality.setLevel(level);
    }
  });
}

}  // namespace content
