/*
 * Adds up how many bytes the renderer's GL objects occupy. A map remembers the last size of each
 * object, so a resize or a delete can take the right amount off a running total. The map has no
 * lock, while the total is atomic and can be read without touching the map.
 */
#include "engine/render/gl/GpuMemoryLedger.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/render/GpuMemory.h"

namespace engine::render {
namespace {

struct Ledger {
  std::unordered_map<uint64_t, uint64_t> sizes;  // kind << 32 | name -> bytes
  std::atomic<uint64_t> total{0};                // read from any thread
};

Ledger& ledger() {
  static Ledger l;
  return l;
}

uint64_t key(GpuObject kind, uint32_t name) {
  // GL names are unique only within one kind, so texture 5 (kind 1) becomes 0x100000005 and cannot
  // collide with buffer 5.
  return (static_cast<uint64_t>(kind) << 32) | name;
}

}  // namespace

void GpuMemoryLedger::record(GpuObject kind, uint32_t name, uint64_t bytes) {
  if (name == 0) return;
  Ledger& l = ledger();
  uint64_t& entry = l.sizes[key(kind, name)];
  // Adding before subtracting keeps a concurrent reader from seeing a dip; a new key starts with
  // an entry of 0.
  l.total += bytes;
  l.total -= entry;
  entry = bytes;
}

void GpuMemoryLedger::release(GpuObject kind, uint32_t name) {
  Ledger& l = ledger();
  const auto it = l.sizes.find(key(kind, name));
  if (it == l.sizes.end()) return;
  l.total -= it->second;
  l.sizes.erase(it);
}

uint64_t GpuMemoryLedger::total() {
  return ledger().total.load();
}

uint64_t GpuMemoryLedger::imageBytes(int width, int height, int bytesPerTexel, bool mipmaps) {
  uint64_t bytes = 0;
  int w = std::max(width, 0), h = std::max(height, 0);
  do {
    // Widened before multiplying, so large images do not overflow int. With mipmaps, 4 x 2 at 4
    // bytes gives 32 + 8 + 4 = 44.
    bytes +=
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(bytesPerTexel);
    if (!mipmaps || (w <= 1 && h <= 1)) break;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  } while (true);
  return bytes;
}

uint64_t gpuBytesAllocated() {
  return GpuMemoryLedger::total();
}

}  // namespace engine::render
