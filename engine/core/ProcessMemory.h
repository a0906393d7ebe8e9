#pragma once
// How much memory the process holds, for diagnostics (the performance overlay).
#include <cstdint>

namespace engine {

// Bytes the process has allocated from the heap and not freed yet (small blocks in the
// allocator's arenas plus large ones it mapped on their own). 0 where the C library cannot
// say. [Units: bytes]
uint64_t processAllocatedBytes();

}  // namespace engine
