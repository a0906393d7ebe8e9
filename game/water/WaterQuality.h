#pragma once
// What the sea draws at each quality level: how many waves its vertex shader sums, which
// reflection it shows, whether caustics ripple over the shallows, how much foam and sun glint it works out per pixel, and how dense its
// grid is. The picture only: what only rides the picture (buoys, windsurfers, props) rides
// the waves it sums, through the wave sampler's drawn surface; the sampler's whole surface
// sums every wave at every level, so what the race does stays the same whatever the level.
#include "game/water/SeaGrid.h"

namespace Utilities {
class Utility;
}

namespace WaterSystem {

enum class FoamDetail {
  CrestColour,  // crests brighten with their height; no foam texture
  CrestFoam,    // the foam curve on crests, broken up by the foam texture at the grid's
                // vertices (nothing per pixel: soft-edged caps)
  DenseFoam,    // the foam curve per pixel over two layers of the foam texture: lacy caps
};

struct WaterQuality {
  static constexpr int kAllWaves = 1 << 30;

  int shaderWaves = kAllWaves;     // [Limit: >= 0] the first (longest) waves the picture sums
  bool planarReflection = false;   // false: the sky's colour is reflected
  FoamDetail foam = FoamDetail::CrestFoam;
  int sparkleOctaves = 2;          // [Limit: 0..4] layers of the sun's small glints (0: only
                                   // its soft sheen)
  bool effectsMap = false;         // each pixel reads the water-effects map (wake foam, ripples);
                                   // else the wakes' own drawn foam stands for it
  bool caustics = false;           // the caustics pass over the shallows (a depth copy and a
                                   // full-screen pass: too dear for a middling machine)
  SeaGridSettings grid;

  // The project's levels: 0 "Low", 1 "Medium", 2 "High"; others are clamped into them.
  static WaterQuality forLevel(int trueLevel);
  // The project's level `utility`'s runtime runs at now.
  static int currentLevel(const Utilities::Utility& utility);
  // That runtime's level-of-detail bias (the settings' MaxLodOption): how far the sea's fine
  // grid reaches (SeaGridSettings::withLodBias).
  static float currentLodBias(const Utilities::Utility& utility);
};

}  // namespace WaterSystem
