#pragma once
#include "engine/core/SceneManager.h"

namespace content {

// Fills the build list: 0 the start-up scene, 1 the playground, 2 and up the race levels, one
// for each level file in the asset folder's levels/ (findLevelFiles), read now.
void registerBuildList(engine::SceneManager& scenes);

}  // namespace content
