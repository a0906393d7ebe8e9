/*
 * Keeps the build list, where a scene's index is its position, and records a checked load request
 * for the runtime to carry out.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

int SceneManager::add(SceneDefinition scene) {
  scenes_.push_back(std::move(scene));
  return sceneCount() - 1;
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    log::error("no scene with build index " + std::to_string(index) + " (the build has " +
               std::to_string(sceneCount()) + ")");
    return false;
  }
  pending_ = index;
  return true;
}

}  // namespace engine
