#pragma once
// The caustic pattern: the bright, thin, wavy lines light draws on a shallow sea floor, as a
// seamless square tile (RGBA8, grey: r = g = b, alpha 255). Cellular: the lines are the
// edges between the cells of a fixed set of points on a torus, bent by a periodic warp so
// that they curve; between the lines mid grey. The same bytes every time: the build writes
// them to a PNG, the game makes them again when that file is missing or broken.
#include <cstdint>
#include <vector>

namespace content {

struct CausticPatternSettings {
  int size = 256;              // [Units: px] [Limit: 8..2048] the tile's width and height
  int cells = 22;              // [Limit: 1..256] cells per tile
  float lineWidth = 0.011f;    // [Units: tile widths] [Limit: > 0] half-brightness width
  float warp = 0.035f;         // [Units: tile widths] [Limit: >= 0] how far the lines bend
  float grey = 0.5f;           // [Limit: 0..1] the level between the lines
  uint32_t seed = 0x5ca1ab1e;  // the cell points (a private generator, not the game's)
};

std::vector<uint8_t> causticPattern(const CausticPatternSettings& settings = {});

}  // namespace content
