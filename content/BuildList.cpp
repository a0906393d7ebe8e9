#include "content/BuildList.h"

#include "content/AudioAssets.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace content {
namespace {

void addManagers(engine::Runtime& runtime) {
  runtime.createObject("EventManager").addComponent<Managers::EventManager>();
  runtime.createObject("GameManager").addComponent<Managers::GameManager>();
  auto& audio = engine::audio::AudioSystem::of(runtime);
  loadAudioClips(audio, assetDirectory());
  buildAudioManager(runtime);
}

}  // namespace

void registerBuildList(engine::SceneManager& scenes) {
  scenes.add({"Startup", [](engine::Runtime& r) { addManagers(r); }});
  scenes.add({"Playground", [](engine::Runtime&) {}});
  scenes.add({"Level1", [](engine::Runtime& r) { addManagers(r); }});
}

}  // namespace content
