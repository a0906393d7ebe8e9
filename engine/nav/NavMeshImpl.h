#pragma once

// Internal to engine/nav: the Detour objects behind NavMesh, shared by the bake and the queries.

#include <cstddef>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

// Every polygon the bake produces can be driven on; the query filter includes only this flag.
inline constexpr unsigned short kWalkableFlag = 0x01;

// Scratch memory for one tile rebuild. The tile cache resets it before each tile; an allocation
// that does not fit is served from the heap and the buffer grows to the high-water mark at the
// next reset, so a bigger tile never fails a rebuild.
class TileScratchAllocator final : public dtTileCacheAlloc {
 public:
  explicit TileScratchAllocator(std::size_t capacity);
  ~TileScratchAllocator() override;
  void reset() override;
  void* alloc(std::size_t size) override;
  void free(void*) override {}

 private:
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_;
  std::size_t top_ = 0;
  std::size_t requested_ = 0;
  std::vector<void*> overflow_;
};

// Tiles are stored uncompressed: no compression library ships with Detour on our platform, and a
// course's layers are small.
class CopyCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                    int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                      int maxBufferSize, int* bufferSize) override;
};

// Detour polygons start with flags 0, which no filter passes.
class FlagWalkablePolys final : public dtTileCacheMeshProcess {
 public:
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
               unsigned short* polyFlags) override;
};

struct DetourDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

struct NavMeshImpl {
  static constexpr int kMaxNodes = 8192;
  static constexpr int kMaxPathPolys = 2048;
  static constexpr int kMaxCorners = 256;
  // The tile cache queues 64 tiles to rebuild and drops touched tiles beyond that; an obstacle
  // touches at most DT_MAX_TOUCHED_TILES, so this many queued changes can never overflow it.
  static constexpr int kMaxQueuedChanges = 64 / DT_MAX_TOUCHED_TILES;

  NavMeshImpl();

  float agentRadius = 0.0f;    // [Units: m]
  float tileWorldSize = 0.0f;  // [Units: m]
  int queuedChanges = 0;

  // Declared before the tile cache, which uses them until it is destroyed.
  std::shared_ptr<const void> layers;  // the tile layers the tile cache reads, shared with bakes
                                       // of the same input
  TileScratchAllocator allocator{64 * 1024};
  CopyCompressor compressor;
  FlagWalkablePolys meshProcess;

  std::unique_ptr<dtNavMesh, DetourDeleter> navMesh;
  std::unique_ptr<dtTileCache, DetourDeleter> tileCache;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
  dtQueryFilter filter;

  // Query scratch, sized once so that a path query never allocates.
  std::vector<dtPolyRef> polys;
  std::vector<float> corners;
  std::vector<dtPolyRef> cornerPolys;

  // True when the straight line from a (on polygon `from`) to b stays on the mesh.
  bool canSee(dtPolyRef from, const float* a, const float* b) const;

  // Rebuilds tiles until the tile cache has no pending request.
  void flush();
};

}  // namespace engine::nav
