/*
 * Sets the target frame rate, then lets a coroutine wait across frames before it requests the
 * first level.
 */
#include "game/core/LoadingManager.h"

#include "engine/core/Runtime.h"

namespace Managers {

void LoadingManager::onCreate() {
  runtime().time().targetFrameRate = 60;
  startRoutine(LoadingRoutine());
}

engine::Routine LoadingManager::LoadingRoutine() {
  co_await engine::wait(kLoadDelaySeconds);
  runtime().scenes().loadScene(kFirstLevel);
}

}  // namespace Managers
