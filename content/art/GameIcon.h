#pragma once
// The game's icon, painted in code at any size: a jet ski and its wake on the tropical sea
// under a warm sun, in a rounded tile. The build writes it into the icon theme's sizes.
#include <cstdint>
#include <vector>

namespace content {

// [Units: px] [Limit: 16..1024] side of the square picture.
// RGBA, 8 bits a channel, rows top down; transparent outside the tile.
std::vector<uint8_t> paintGameIcon(int size);

}  // namespace content
