#pragma once
// Private to engine/render: the ledger behind gpuBytesAllocated(). Every GL object the
// renderer sizes (glBufferData, glTexImage2D, glRenderbufferStorage) records its size here
// under its kind and name; sizing it again replaces the entry and deleting it drops it.
// Main (GL) thread only.
#include <cstdint>

namespace engine::render {

enum class GpuObject : uint8_t { Buffer, Texture, Renderbuffer };

class GpuMemoryLedger {
 public:
  static void record(GpuObject kind, uint32_t name, uint64_t bytes);
  static void release(GpuObject kind, uint32_t name);
  static uint64_t total();

  // Bytes of a w x h image with `bytesPerTexel`, plus its mipmap chain when asked.
  static uint64_t imageBytes(int width, int height, int bytesPerTexel, bool mipmaps);
};

}  // namespace engine::render
