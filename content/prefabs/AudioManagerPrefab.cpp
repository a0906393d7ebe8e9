#include "content/prefabs/AudioManagerPrefab.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"

namespace content {

engine::SceneObject& buildAudioManager(engine::Runtime& runtime) {
  using engine::audio::AudioSource;
  auto& audio = engine::audio::AudioSystem::of(runtime);
  auto& root = runtime.createObject("AudioManager");
  auto source = [&](const char* name, float volume) {
    auto& s = runtime.createObject(name, &root).addComponent<AudioSource>();
    s.setVolume(volume);
    return &s;
  };
  auto& m = root.addComponent<Managers::AudioManager>();
  // Music sits under the effects (the art direction's mix); the loops rest at 0.6.
  m.musicSource = source("Music", 0.55f);
  m.musicSource->setGroup(engine::audio::AudioGroup::Music);  // the music volume setting
  m.sfxSource = source("Sfx", Managers::AudioManager::kRaceSfxVolume);
  m.extraSfxSource = source("ExtraSfx", Managers::AudioManager::kRaceSfxVolume);
  m.anotherSfxSource = source("AnotherSfx", 0.9f);
  m.musicClip = audio.clip("music_level");
  m.winMusic = audio.clip("music_win");
  m.failMusic = audio.clip("music_fail");
  m.buttonClickSfx = audio.clip("click");
  m.trovaleskSfx = audio.clip("logo");
  m.waterSound = audio.clip("water_loop");
  m.engineSound = audio.clip("engine_loop");
  m.lapSound = audio.clip("lap");
  m.nitroSfx = audio.clip("nitro");
  m.kickSound = audio.clip("kick");
  m.splashSound = audio.clip("splash");
  m.countDown = {audio.clip("countdown_3"), audio.clip("countdown_2"), audio.clip("countdown_1"),
                 audio.clip("countdown_go")};
  return root;
}

}  // namespace content
