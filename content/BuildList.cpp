/*
 * Puts the game's scenes in a fixed order and reports which of them are race levels. Startup and
 * Playground go in first, so that the levels land from kFirstRaceBuildIndex on. The scenes are
 * only described here; objects are created when a stored function is run with a Runtime.
 * registerBuildList and raceCourses each read the levels folder for themselves, so their indices
 * agree only while its contents stay the same between the two calls.
 */
#include "content/BuildList.h"

#include "content/AudioAssets.h"
#include "content/course/LevelLoader.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "content/scenes/Playground.h"
#include "content/scenes/RaceLevel.h"
#include "content/scenes/StartupScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace content {
namespace {

void addManagers(engine::Runtime& runtime) {
  runtime.createObject("EventManager").addComponent<Managers::EventManager>();
  runtime.createObject("GameManager").addComponent<Managers::GameManager>();
  auto& audio = engine::audio::AudioSystem::of(runtime);
  // Clips go in before the audio manager is built, so they are already registered by then.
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
  // A race level for each level file in the asset folder.
  const std::string folder = assetDirectory() + "/levels";
  const LevelFolder levels = findLevelFiles(folder);
  // The path is captured by value because the stored function can run after folder and levels are
  // gone. files[0] becomes "Level1".
  for (size_t i = 0; i < levels.files.size(); ++i)
    scenes.add(
        {"Level" + std::to_string(i + 1),
         [path = folder + "/" + levels.files[i]](engine::Runtime& r) { buildRaceLevel(r, path); }});
  // The warning names the first gap: with three playable files it is the level file for
  // kFirstRaceBuildIndex + 3.
  for (const std::string& name : levels.unplayed)
    engine::log::warning(
        folder + "/" + name + " is not played: " +
        levelFileName(kFirstRaceBuildIndex + static_cast<int>(levels.files.size())) +
        " is missing");
}

std::vector<RaceCourse> raceCourses() {
  const std::string folder = assetDirectory() + "/levels";
  std::vector<RaceCourse> courses;
  const LevelFolder levels = findLevelFiles(folder);
  for (size_t i = 0; i < levels.files.size(); ++i)
    courses.push_back({kFirstRaceBuildIndex + static_cast<int>(i), folder + "/" + levels.files[i]});
  return courses;
}

}  // namespace content
