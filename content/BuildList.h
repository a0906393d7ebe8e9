#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace content {

// Fills the build list: 0 the start-up scene, 1 the playground, 2 and up the race levels, one
// for each level file in the asset folder's levels/ (findLevelFiles), read now.
void registerBuildList(engine::SceneManager& scenes);

// The race levels of that build list: each one's build index and level file.
struct RaceCourse {
  int scene = 0;
  std::string file;
};
std::vector<RaceCourse> raceCourses();

}  // namespace content
