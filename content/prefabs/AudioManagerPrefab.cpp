#include "content/prefabs/AudioManagerPrefab.h"

#include <tuple>
#include <vector>

#include "content/audio/ClipCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/audio/EndScreenLoop.h"

namespace content {
namespace {

using Clip = engine::audio::ClipId;

void fill(Clip& field, Clip clip) {
  field = clip;
}
void fill(std::vector<Clip>& field, Clip clip) {
  field.push_back(clip);
}

}  // namespace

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
  m.musicSource = source("Music", 0.45f);
  m.musicSource->setGroup(engine::audio::AudioGroup::Music);  // the music volume setting
  // Every change of music fades: the loop comes in over 1.5 s at each level's start, and
  // whatever played goes over 1.2 s (under the jingle, or into the next level's loop).
  m.musicSource->setFades(1.5f, 1.2f);
  m.sfxSource = source("Sfx", Managers::AudioManager::kRaceSfxVolume);
  m.extraSfxSource = source("ExtraSfx", Managers::AudioManager::kRaceSfxVolume);
  m.anotherSfxSource = source("AnotherSfx", 0.9f);

  // Beside the manager, not under it: the manager outlives the level, the loops go with it.
  auto endLoop = [&](const char* name) {
    auto& loop = runtime.createObject(name).addComponent<Managers::EndScreenLoop>();
    loop.loopSource = &loop.object().addComponent<AudioSource>();
    loop.loopSource->setGroup(engine::audio::AudioGroup::Music);
    loop.loopSource->setFades(0.0f, 1.0f);  // out under the next level's music
    // Well under the level music (about 7 dB): the screen is quiet, not silent.
    loop.volume = 0.2f;
    loop.fadeInSeconds = 1.0f;
    return &loop;
  };
  auto* failLoop = endLoop("FailScreenLoop");
  auto* winLoop = endLoop("WinScreenLoop");

  // Every clip of the catalogue into the field of the one that plays it.
  const std::tuple<Managers::AudioManager*, Managers::EndScreenLoop*> players{&m, failLoop};
#define WR_CLIP_INTO_FIELD(name, recipe, playback, player, field) \
  fill(std::get<Managers::player*>(players)->field, audio.clip(#name));
  WR_CLIPS(WR_CLIP_INTO_FIELD)
#undef WR_CLIP_INTO_FIELD
  failLoop->jingle = m.failMusic;
  // The level's own tune comes back quietly under the success screen. The screen and its
  // jingle come 1 s after the level's end; counting the jingle from the end itself brings the
  // tune in under the jingle's last second, so a quick press of continue meets no silence.
  winLoop->afterWin = true;
  winLoop->loopClip = m.musicClip;
  winLoop->jingle = m.winMusic;
  winLoop->jingleDelay = 0.0f;
  return root;
}

}  // namespace content
