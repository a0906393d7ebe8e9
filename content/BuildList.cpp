/*
 * Registers the game's scenes as pairs of a name and a builder lambda that fills a Runtime. The
 * start-up scene and the playground first add the managers and load the clips, then build the
 * audio manager object and the scene itself. The race levels call only buildRaceLevel.
 */
#include "content/BuildList.h"

#include "content/AudioAssets.h"
#include "content/course/LevelLoader.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "content/scenes/Playground.h"
#include "content/scenes/RaceLevel.h"
#include "content/scenes/StartupScene.h"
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
  scenes.add({"Startup", [](engine::Runtime& r) {
                addManagers(r);
                buildStartupScene(r);
              }});
  scenes.add({"Playground", [](engine::Runtime& r) {
                addManagers(r);
                buildPlayground(r);
              }});
  // Index 2 becomes Level1 and index 4 becomes Level3, while the file name is looked up by the
  // index itself. Capturing by value gives each lambda its own number.
  for (int index = 2; index <= 4; ++index)
    scenes.add({"Level" + std::to_string(index - 1), [index](engine::Runtime& r) {
                  buildRaceLevel(r, assetDirectory() + "/levels/" + levelFileName(index));
                }});
}

}  // namespace content
