#pragma once
// Level flow: the player's progress is the build index of the loaded level. Levels run from
// build index 2 upward and wrap back to 2.
#include "game/core/Singleton.h"

namespace Managers {

class GameManager : public Utilities::Singleton<GameManager> {
 public:
  static constexpr const char* kTypeName = "GameManager";
  static constexpr int kFirstLevel = 2;

  void OpenNextLevel();
  void ReloadLevel();

  // The build index OpenNextLevel goes to from `current` in a build of `sceneCount` scenes.
  static int NextLevelIndex(int current, int sceneCount);

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  int _sceneCount = 0;
};

}  // namespace Managers
