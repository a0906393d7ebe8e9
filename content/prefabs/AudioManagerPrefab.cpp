#include "content/prefabs/AudioManagerPrefab.h"

#include <tuple>
#include <vector>

#include "content/audio/ClipCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FailScreenLoop.h"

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
  m.musicSource = source("Music", 0.55f);
  m.musicSource->setGroup(engine::audio::AudioGroup::Music);  // the music volume setting
  m.sfxSource = source("Sfx", Managers::AudioManager::kRaceSfxVolume);
  m.extraSfxSource = source("ExtraSfx", Managers::AudioManager::kRaceSfxVolume);
  m.anotherSfxSource = source("AnotherSfx", 0.9f);

  // Beside the manager, not under it: the manager outlives the level, the loop goes with it.
  auto& loop = runtime.createObject("FailScreenLoop").addComponent<Managers::FailScreenLoop>();
  loop.loopSource = &loop.object().addComponent<AudioSource>();
  loop.loopSource->setGroup(engine::audio::AudioGroup::Music);

  // Every clip of the catalogue into the field of the one that plays it.
  const std::tuple<Managers::AudioManager*, Managers::FailScreenLoop*> players{&m, &loop};
#define WR_CLIP_INTO_FIELD(name, recipe, playback, player, field) \
  fill(std::get<Managers::player*>(players)->field, audio.clip(#name));
  WR_CLIPS(WR_CLIP_INTO_FIELD)
#undef WR_CLIP_INTO_FIELD
  loop.jingle = m.failMusic;
  // Well under the level music (about 7 dB): the screen is quiet, not silent.
  loop.volume = 0.3f;
  loop.fadeInSeconds = 1.0f;
  return root;
}

}  // namespace content
