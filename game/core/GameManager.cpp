#include "game/core/GameManager.h"

#include "game/core/EventManager.h"

namespace Managers {

void GameManager::onCreate() {
  Singleton<GameManager>::onCreate();
  runtime().time().targetFrameRate = 60;  // also in a duplicate, as the flow expects
}

void GameManager::onStart() {
  _sceneCount = runtime().scenes().sceneCount();
}

int GameManager::NextLevelIndex(int current, int sceneCount) {
  if (sceneCount <= 0) return kFirstLevel;
  const unsigned n = static_cast<unsigned>((current + 1) % sceneCount);
  return n <= static_cast<unsigned>(kFirstLevel) ? kFirstLevel : static_cast<int>(n);
}

void GameManager::OpenNextLevel() {
  EventManager::Instance()->NextLevelReset();
  // Before the first frame the count is not read yet; read it now rather than divide by 0.
  if (_sceneCount == 0) _sceneCount = runtime().scenes().sceneCount();
  const int current = runtime().scenes().activeSceneIndex();
  runtime().scenes().loadScene(NextLevelIndex(current, _sceneCount));
}

void GameManager::ReloadLevel() {
  EventManager::Instance()->NextLevelReset();
  runtime().scenes().loadScene(runtime().scenes().activeSceneIndex());
}

}  // namespace Managers
