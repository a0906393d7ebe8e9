#include "game/water/WaterQuality.h"

#include <algorithm>

#include "engine/render/QualitySettings.h"
#include "game/diagnostics/Utility.h"

namespace WaterSystem {

WaterQuality WaterQuality::forLevel(int trueLevel) {
  WaterQuality q;
  // Grid steps of 6.25 m / n, so that the grid's whole-step moves land vertices on vertices.
  // Under software GL the sea's vertices are shaded on one thread: about 10k, 13k and 25k
  // triangles. Low and Medium are what a two-core machine draws at 30 frames a second and
  // more: their pixels read no texture and run no glint facets (the sun's sheen stays).
  switch (std::clamp(trueLevel, 0, 2)) {
    case 0:
      q.shaderWaves = 4;
      q.planarReflection = false;
      q.foam = FoamDetail::CrestColour;
      q.sparkleOctaves = 0;
      q.grid = {6.25f / 7.0f, 14, 1200.0f};
      break;
    case 1:
      q.shaderWaves = 6;
      q.planarReflection = false;
      q.foam = FoamDetail::CrestFoam;
      q.sparkleOctaves = 0;
      q.grid = {6.25f / 8.0f, 16, 1200.0f};
      break;
    default:
      q.shaderWaves = kAllWaves;
      q.planarReflection = true;
      q.foam = FoamDetail::DenseFoam;
      q.sparkleOctaves = 3;
      q.effectsMap = true;
      q.caustics = true;
      q.grid = {6.25f / 10.0f, 22, 1200.0f};
      break;
  }
  return q;
}

float WaterQuality::currentLodBias(const Utilities::Utility& utility) {
  return utility.quality().lodBias();
}

int WaterQuality::currentLevel(const Utilities::Utility& utility) {
  const int level = utility.GetTrueQualityLevel();
  return level < 0 ? 1 : level;  // an engine level the project does not name: the middle one
}

}  // namespace WaterSystem
