#pragma once
// What the renderer holds on the graphics card, for diagnostics (the performance overlay).
#include <cstdint>

namespace engine::render {

// Bytes the renderer has asked the graphics driver for and not released: vertex, index and
// instance buffers, textures (with their mipmaps) and render targets, counted as the sizes
// it requested (the driver may round up). 0 with no GL context. [Units: bytes]
uint64_t gpuBytesAllocated();

}  // namespace engine::render
