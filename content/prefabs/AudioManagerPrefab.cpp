#include "content/prefabs/AudioManagerPrefab.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FailScreenLoop.h"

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

  // Beside the manager, not under it: the manager outlives the level, the loop goes with it.
  auto& loop = runtime.createObject("FailScreenLoop").addComponent<Managers::FailScreenLoop>();
  loop.loopSource = &loop.object().addComponent<AudioSource>();
  loop.loopSource->setGroup(engine::audio::AudioGroup::Music);
  loop.loopClip = audio.clip("music_fail_loop");
  loop.jingle = m.failMusic;
  // Well under the level music (about 7 dB): the screen is quiet, not silent.
  loop.volume = 0.3f;
  loop.fadeInSeconds = 1.0f;
  return root;
}

}  // namespace content
