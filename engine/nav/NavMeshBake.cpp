// The bake: each tile is voxelised with Recast into height layers that the tile cache keeps, so
// that a tile can be rebuilt from its layers alone when an obstacle changes.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <Recast.h>

#include "engine/core/WholeFile.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshImpl.h"

namespace engine::nav {
namespace {

// Recast's allocators pair with a free function per type, so each overload hands its type to the
// matching one. A RecastPtr therefore releases its object on the early error returns in rasterize
// as well.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Layer bytes come from Detour's allocator, whether dtBuildTileCacheLayer made them or
// readLayerFile took them with dtAlloc, so they must go back through dtFree and not delete.
struct DetourFree {
  void operator()(unsigned char* p) const { dtFree(p); }
};
using LayerData = std::unique_ptr<unsigned char, DetourFree>;

struct Layer {
  LayerData data;
  int size = 0;
};

// One bake's tile layers with what they were voxelised from. Shared by the meshes baked from
// it (their tile caches read the layers and never free them) and by the reuse list below.
struct BakedLayers {
  // Full copies of the input and settings, so that matches can compare values long after the
  // caller's own objects are gone.
  NavMeshInput input;
  NavMeshSettings settings;
  std::vector<Layer> layers;

  // Whether a bake of `in` with `s` voxelises to these layers.
  bool matches(const NavMeshInput& in, const NavMeshSettings& s) const {
    // Compares just the settings that shape the voxels. maxSimplificationError, maxObstacles and
    // bakeThreads are left out because they act after voxelisation or do not change its result. A
    // new setting that alters the layers must be added here and in inputDigest, or stale layers
    // would be reused.
    const NavMeshSettings& t = settings;
    if (t.cellSize != s.cellSize || t.cellHeight != s.cellHeight ||
        t.walkableSlopeAngle != s.walkableSlopeAngle || t.walkableHeight != s.walkableHeight ||
        t.walkableClimb != s.walkableClimb || t.walkableRadius != s.walkableRadius ||
        t.tileSize != s.tileSize)
      return false;
    // Exact and order-sensitive: the same triangles listed in another order count as a different
    // input and are baked again.
    if (in.vertices != input.vertices || in.indices != input.indices ||
        in.blockedAreas.size() != input.blockedAreas.size())
      return false;
    for (size_t i = 0; i < in.blockedAreas.size(); ++i) {
      const BlockedArea& a = in.blockedAreas[i];
      const BlockedArea& b = input.blockedAreas[i];
      if (a.footprint != b.footprint || a.ymin != b.ymin || a.ymax != b.ymax) return false;
    }
    return true;
  }
};

// The last few bakes, newest last: a course has one input, and the game cycles through three.
class LayerReuse {
 public:
  static constexpr size_t kKept = 3;

  std::shared_ptr<const BakedLayers> find(const NavMeshInput& in, const NavMeshSettings& s) {
    std::lock_guard lock(mutex_);
    // A hit moves to the back, which makes the front the least recently used. With A, B, C kept,
    // finding A leaves B, C, A, and a later keep of D drops B.
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if ((*it)->matches(in, s)) {
        // Copied before the erase, which destroys the element that `it` points to.
        std::shared_ptr<const BakedLayers> found = *it;
        kept_.erase(it);
        kept_.push_back(found);
        return found;
      }
    return nullptr;
  }
  void keep(std::shared_ptr<const BakedLayers> baked) {
    std::lock_guard lock(mutex_);
    // Dropping an entry releases only this list's share: a mesh still holding the layers through
    // NavMeshImpl::layers keeps them alive.
    if (kept_.size() >= kKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(baked));
  }
  static LayerReuse& instance() {
    // One list for the whole process, built on first use; the language makes that first
    // construction thread-safe, and mutex_ guards the calls after it.
    static LayerReuse reuse;
    return reuse;
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<const BakedLayers>> kept_;
};

// The layer file: a header (kLayerFileMagic, the baker's version, the input's digest, the layer
// count), each layer as its size and bytes, and a digest of all that before it. Native byte
// order: the file is this machine's cache, and any other reads as corrupt.
constexpr char kLayerFileMagic[8] = {'W', 'R', 'N', 'A', 'V', 'L', 'A', 'Y'};
// [Units: bytes] far above a course's layers (a few MB); a larger file is not read
constexpr std::size_t kMaxLayerFileBytes = 256u << 20;

// 64-bit FNV-1a: stable across runs and builds.
class Digest {
 public:
  void add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Xor comes before the multiply, which is what makes this the 1a variant; the product wraps
    // modulo 2^64 by design of the hash.
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the object's raw bytes, so T must have no padding. Floats that compare equal but differ
  // in bits, such as 0.0 and -0.0, give different digests; for the layer file that costs a fresh
  // bake, not a wrong match.
  template <typename T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Everything the layers are voxelised from (what BakedLayers::matches compares).
std::uint64_t inputDigest(const NavMeshInput& in, const NavMeshSettings& s) {
  Digest d;
  d.add(s.cellSize);
  d.add(s.cellHeight);
  d.add(s.walkableSlopeAngle);
  d.add(s.walkableHeight);
  d.add(s.walkableClimb);
  d.add(s.walkableRadius);
  d.add(s.tileSize);
  // Each array is preceded by its length, so that values moving from the end of one array to the
  // start of the next cannot produce the same byte stream.
  d.add(in.vertices.size());
  d.add(in.vertices.data(), in.vertices.size() * sizeof(glm::vec3));
  d.add(in.indices.size());
  d.add(in.indices.data(), in.indices.size() * sizeof(int));
  d.add(in.blockedAreas.size());
  for (const BlockedArea& a : in.blockedAreas) {
    d.add(a.footprint.size());
    d.add(a.footprint.data(), a.footprint.size() * sizeof(glm::vec2));
    d.add(a.ymin);
    d.add(a.ymax);
  }
  return d.value();
}

// Copies the value's bytes as they lie in memory, so T must be trivially copyable. The fixed-width
// casts at the calls set the field sizes that take expects when reading back.
template <typename T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads a T at `at`, moving past it; false past the end.
template <typename T>
bool take(const std::string& in, std::size_t& at, T& value) {
  // The subtraction is unsigned, so `at` must not already lie beyond the end of `in`.
  if (in.size() - at < sizeof value) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

// Builds the whole file in memory first, because the closing digest is computed over every byte
// before it. The field order must stay in step with readLayerFile, and a change of layout calls
// for a new kBakerVersion.
void writeLayerFile(const std::filesystem::path& file, std::uint64_t digest,
                    const std::vector<Layer>& layers) {
  std::string out(kLayerFileMagic, sizeof kLayerFileMagic);
  put(out, static_cast<std::int32_t>(NavMesh::kBakerVersion));
  put(out, digest);
  put(out, static_cast<std::uint32_t>(layers.size()));
  for (const Layer& layer : layers) {
    put(out, static_cast<std::uint32_t>(layer.size));
    out.append(reinterpret_cast<const char*>(layer.data.get()), static_cast<std::size_t>(layer.size));
  }
  Digest whole;
  whole.add(out.data(), out.size());
  put(out, whole.value());
  std::string why;
  engine::files::replaceWhole(file, out, why);  // a cache that cannot be kept is baked again
}

// The layers kept in `file` for this input, or false (nothing in `layers`) when the file is
// missing, corrupt or another's.
bool readLayerFile(const std::filesystem::path& file, std::uint64_t digest,
                   std::vector<Layer>& layers) {
  std::string in, why;
  if (engine::files::readWhole(file, kMaxLayerFileBytes, in, why) != engine::files::ReadResult::Read)
    return false;
  // The smallest accepted size is 16 bytes, magic plus closing digest, which keeps the subtraction
  // for `body` from wrapping.
  if (in.size() < sizeof kLayerFileMagic + sizeof(std::uint64_t) ||
      std::memcmp(in.data(), kLayerFileMagic, sizeof kLayerFileMagic) != 0)
    return false;
  const std::size_t body = in.size() - sizeof(std::uint64_t);
  Digest whole;
  whole.add(in.data(), body);
  // The closing digest is checked before any field is parsed, so a truncated or altered file is
  // turned away here.
  std::uint64_t kept = 0;
  std::memcpy(&kept, in.data() + body, sizeof kept);
  if (kept != whole.value()) return false;
  std::size_t at = sizeof kLayerFileMagic;
  std::int32_t version = 0;
  std::uint64_t keptDigest = 0;
  std::uint32_t count = 0;
  // The input digest knows nothing about the baking code, so a change in how layers are voxelised
  // is noticed only through kBakerVersion. Raise it with such a change, or old files keep being
  // accepted.
  if (!take(in, at, version) || version != NavMesh::kBakerVersion || !take(in, at, keptDigest) ||
      keptDigest != digest || !take(in, at, count))
    return false;
  // Layers gather in a local list and move to the caller only at the end, so a failure halfway
  // leaves `layers` untouched and frees what was read.
  std::vector<Layer> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    if (!take(in, at, size) || size < sizeof(dtTileCacheLayerHeader) || body - at < size)
      return false;
    dtTileCacheLayerHeader header;
    // Copied out instead of cast in place, because the layer can start at an offset that does not
    // suit the header's alignment; the first one starts at byte 28.
    std::memcpy(&header, in.data() + at, sizeof header);
    if (header.magic != DT_TILECACHE_MAGIC || header.version != DT_TILECACHE_VERSION) return false;
    // dtAlloc, since LayerData releases with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, in.data() + at, size);
    read.push_back({LayerData(data), static_cast<int>(size)});
    at += size;
  }
  // The layers must end exactly where the closing digest starts. An empty set is refused too;
  // bakeImpl never writes one.
  if (at != body || read.empty()) return false;
  layers = std::move(read);
  return true;
}

// Detour packs tile, polygon and salt into a 32-bit ref and needs 10 bits of salt.
constexpr int kRefBitsForTilesAndPolys = 22;
// Every tile keeps room for at least 2^8 = 256 polygons, which leaves 22 - 8 = 14 bits, or 16384
// tiles, at most.
constexpr int kMinPolyBits = 8;

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(glm::vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Returns the first problem found, or an empty string when the input can be baked. The code after
// it relies on these checks and does not repeat them: a first vertex exists, indices are in range
// and every footprint has at least three corners.
std::string validate(const NavMeshInput& in, const NavMeshSettings& s) {
  // Written as a negated comparison so that NaN, which compares false with everything, is rejected
  // as well.
  if (!(s.cellSize > 0.0f) || !std::isfinite(s.cellSize)) return "cellSize must be > 0";
  if (!(s.cellHeight > 0.0f) || !std::isfinite(s.cellHeight)) return "cellHeight must be > 0";
  if (!(s.walkableSlopeAngle >= 0.0f && s.walkableSlopeAngle < 90.0f)) {
    return "walkableSlopeAngle must be in [0, 90)";
  }
  if (s.walkableHeight < 3 || s.walkableHeight > 255) return "walkableHeight must be in [3, 255]";
  if (s.walkableClimb < 0 || s.walkableClimb > 255) return "walkableClimb must be in [0, 255]";
  if (s.walkableRadius < 0 || s.walkableRadius >= 255) return "walkableRadius must be in [0, 255)";
  if (!(s.maxSimplificationError >= 0.0f) || !std::isfinite(s.maxSimplificationError)) {
    return "maxSimplificationError must be >= 0";
  }
  // The tile cache header stores a layer's width and height in one byte each, and both equal
  // tileSize, hence the upper bound of 255.
  if (s.tileSize < 16 || s.tileSize > 255) return "tileSize must be in [16, 255]";
  if (s.maxObstacles < 1 || s.maxObstacles > 4096) return "maxObstacles must be in [1, 4096]";
  if (s.bakeThreads < 0 || s.bakeThreads > 256) return "bakeThreads must be in [0, 256]";

  if (in.vertices.empty() || in.indices.empty()) return "no triangles";
  if (in.indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (const glm::vec3& v : in.vertices) {
    if (!finite(v)) return "vertex is not finite";
  }
  const int vertexCount = static_cast<int>(in.vertices.size());
  // TileRasterizer indexes the vertices with these values unchecked, so a bad index has to stop
  // here.
  for (int i : in.indices) {
    if (i < 0 || i >= vertexCount) return "index " + std::to_string(i) + " is out of range";
  }
  for (const BlockedArea& area : in.blockedAreas) {
    if (area.footprint.size() < 3) return "blocked area has fewer than 3 vertices";
    if (!std::all_of(area.footprint.begin(), area.footprint.end(),
                     [](glm::vec2 p) { return finite(p); }) ||
        !std::isfinite(area.ymin) || !std::isfinite(area.ymax)) {
      return "blocked area is not finite";
    }
    if (!(area.ymin < area.ymax)) return "blocked area needs ymin < ymax";
  }
  return {};
}

// The tile layout in world space, filled in by bakeImpl. Tile (x, z) starts at bmin + (x, z) *
// tileWorld; its padded bounds reach borderWorld further on every side. Tiles are numbered row by
// row, as z * tilesX + x.
struct TileGrid {
  float bmin[3];
  float bmax[3];
  int tilesX = 0;
  int tilesZ = 0;
  int border = 0;       // [Units: vx]
  float tileWorld = 0;  // [Units: m]
  float borderWorld = 0;

  // Range of tiles whose padded bounds overlap [lo, hi] along one axis.
  void span(float lo, float hi, int axis, int count, int& first, int& last) const {
    const float origin = bmin[axis];
    // With origin 0, tileWorld 10 and borderWorld 1, the range 10.5 to 12 gives floor(0.95) = 0
    // and floor(1.3) = 1: tile 0 is included because its padding reaches to 11. The clamp keeps
    // geometry on the outer edge, or padding beyond it, inside the grid.
    first = std::clamp(static_cast<int>(std::floor((lo - origin - borderWorld) / tileWorld)), 0,
                       count - 1);
    last = std::clamp(static_cast<int>(std::floor((hi - origin + borderWorld) / tileWorld)), 0,
                      count - 1);
  }
};

struct BlockedPrism {
  std::vector<float> verts;  // (x, 0, z) per vertex, as Recast takes them.
  // The bounds on x and z let rasterize skip a prism that lies outside the padded tile.
  float minX, maxX, minZ, maxZ, ymin, ymax;
};

// What one worker thread reuses from tile to tile.
struct TileScratch {
  // Built with false, which turns off Recast's logging and timers. Each worker has its own context
  // and buffers, so none of this needs a lock.
  rcContext ctx{false};
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

// Shared by the workers; read-only once built (the compressor is stateless).
class TileRasterizer {
 public:
  // Prepares what all tiles share: flat vertices, a walkable mark per triangle, a triangle list
  // per tile and the blocked prisms. Settings, grid and compressor are kept by reference and must
  // outlive this object.
  TileRasterizer(const NavMeshInput& input, const NavMeshSettings& s, const TileGrid& grid,
                 dtTileCacheCompressor& compressor)
      : s_(s), grid_(grid), compressor_(compressor) {
    verts_.reserve(input.vertices.size() * 3);
    for (const glm::vec3& v : input.vertices) verts_.insert(verts_.end(), {v.x, v.y, v.z});
    tris_ = input.indices;
    const int triCount = static_cast<int>(tris_.size() / 3);
    // Triangles start as 0, Recast's null area, and rcMarkWalkableTriangles raises only those that
    // face up within the slope limit. The rest are still voxelised, so walls and steep faces block
    // the space they fill.
    areas_.assign(static_cast<std::size_t>(triCount), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, s.walkableSlopeAngle, verts_.data(), vertexCount(), tris_.data(),
                            triCount, areas_.data());

    buckets_.resize(static_cast<std::size_t>(grid.tilesX * grid.tilesZ));
    for (int t = 0; t < triCount; ++t) {
      const glm::vec3& a = input.vertices[tris_[3 * t]];
      const glm::vec3& b = input.vertices[tris_[3 * t + 1]];
      const glm::vec3& c = input.vertices[tris_[3 * t + 2]];
      int x0, x1, z0, z1;
      // Uses the triangle's bounding box, so a tile may list a triangle that never enters it;
      // Recast clips that away. A triangle that spans several tiles is listed in each.
      grid.span(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), 0, grid.tilesX, x0, x1);
      grid.span(std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}), 2, grid.tilesZ, z0, z1);
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) buckets_[z * grid.tilesX + x].push_back(t);
      }
    }

    for (const BlockedArea& area : input.blockedAreas) {
      // The bounds start from the first corner, which validate guarantees. A footprint is 2D, so
      // its y is the world's z.
      BlockedPrism prism{{},
                         area.footprint[0].x,
                         area.footprint[0].x,
                         area.footprint[0].y,
                         area.footprint[0].y,
                         area.ymin,
                         area.ymax};
      for (glm::vec2 p : area.footprint) {
        prism.verts.insert(prism.verts.end(), {p.x, 0.0f, p.y});
        prism.minX = std::min(prism.minX, p.x);
        prism.maxX = std::max(prism.maxX, p.x);
        prism.minZ = std::min(prism.minZ, p.y);
        prism.maxZ = std::max(prism.maxZ, p.y);
      }
      blocked_.push_back(std::move(prism));
    }
  }

  // Appends the tile's layers to `out`; false with a reason on failure.
  bool rasterize(int tx, int tz, TileScratch& scratch, std::vector<Layer>& out,
                 std::string& error) const {
    rcContext* ctx = &scratch.ctx;
    const std::vector<int>& bucket = buckets_[tz * grid_.tilesX + tx];
    // A tile with no triangles succeeds with no layers; later steps treat it as an empty place in
    // the grid.
    if (bucket.empty()) return true;

    // The field is padded on all four sides: tileSize 64 with walkableRadius 2 has a border of 5
    // and so 64 + 10 = 74 cells per side.
    const int size = s_.tileSize + 2 * grid_.border;
    float bmin[3] = {grid_.bmin[0] + tx * grid_.tileWorld - grid_.borderWorld, grid_.bmin[1],
                     grid_.bmin[2] + tz * grid_.tileWorld - grid_.borderWorld};
    float bmax[3] = {grid_.bmin[0] + (tx + 1) * grid_.tileWorld + grid_.borderWorld, grid_.bmax[1],
                     grid_.bmin[2] + (tz + 1) * grid_.tileWorld + grid_.borderWorld};

    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(ctx, *hf, size, size, bmin, bmax, s_.cellSize, s_.cellHeight)) {
      error = "out of memory for a heightfield";
      return false;
    }
    scratch.tris.clear();
    scratch.areas.clear();
    // rcRasterizeTriangles takes contiguous arrays, so the tile's triangles and their marks are
    // gathered in the same order, one mark per three indices.
    for (int t : bucket) {
      scratch.tris.insert(scratch.tris.end(), {tris_[3 * t], tris_[3 * t + 1], tris_[3 * t + 2]});
      scratch.areas.push_back(areas_[t]);
    }
    if (!rcRasterizeTriangles(ctx, verts_.data(), vertexCount(), scratch.tris.data(),
                              scratch.areas.data(), static_cast<int>(scratch.areas.size()), *hf,
                              s_.walkableClimb)) {
      error = "could not rasterize triangles";
      return false;
    }
    // The order matters. This filter makes low obstacles, such as kerbs within walkableClimb,
    // walkable again; run after the ledge filter it could restore spans that filter had just
    // removed.
    rcFilterLowHangingWalkableObstacles(ctx, s_.walkableClimb, *hf);
    rcFilterLedgeSpans(ctx, s_.walkableHeight, s_.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(ctx, s_.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, s_.walkableHeight, s_.walkableClimb, *hf, *chf)) {
      error = "could not build a compact heightfield";
      return false;
    }
    // The compact field holds its own data, so the heightfield can go before the next steps
    // allocate.
    hf.reset();

    // Before erosion, so the agent also keeps its radius away from blocked areas.
    for (const BlockedPrism& prism : blocked_) {
      // Tested against the padded bounds: an area just outside the tile can still shrink the
      // walkable ground inside it through erosion.
      if (prism.maxX < bmin[0] || prism.minX > bmax[0] || prism.maxZ < bmin[2] ||
          prism.minZ > bmax[2]) {
        continue;
      }
      rcMarkConvexPolyArea(ctx, prism.verts.data(), static_cast<int>(prism.verts.size() / 3),
                           prism.ymin, prism.ymax, RC_NULL_AREA, *chf);
    }
    if (s_.walkableRadius > 0 && !rcErodeWalkableArea(ctx, s_.walkableRadius, *chf)) {
      error = "could not erode the walkable area";
      return false;
    }

    RecastPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    // The border is cut off here, leaving layers of tileSize by tileSize cells. Floors that
    // overlap in height land in separate layers, so one tile can yield several.
    if (!layers || !rcBuildHeightfieldLayers(ctx, *chf, grid_.border, s_.walkableHeight, *layers)) {
      error = "could not build height layers";
      return false;
    }
    for (int i = 0; i < layers->nlayers; ++i) {
      const rcHeightfieldLayer& layer = layers->layers[i];
      // Detour's tile y is the world's z. The narrowing casts below hold because validate caps
      // tileSize at 255.
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = tz;
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int dataSize = 0;
      // Packs the header and the three cell arrays into one new block, which LayerData takes over
      // below.
      if (dtStatusFailed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas,
                                               layer.cons, &data, &dataSize))) {
        error = "could not store a tile layer";
        return false;
      }
      out.push_back({LayerData(data), dataSize});
    }
    return true;
  }

 private:
  int vertexCount() const { return static_cast<int>(verts_.size() / 3); }

  const NavMeshSettings& s_;
  const TileGrid& grid_;
  dtTileCacheCompressor& compressor_;
  std::vector<float> verts_;
  std::vector<int> tris_;
  // Parallel to tris_: entry t belongs to the indices from 3 * t to 3 * t + 2.
  std::vector<unsigned char> areas_;
  std::vector<std::vector<int>> buckets_;  // Triangles per tile, padded by the border.
  std::vector<BlockedPrism> blocked_;
};

// Tiles are independent until they enter the tile cache, so workers voxelise them and the layers
// are handed over in tile order: the mesh is the same for any number of threads.
bool rasterizeAll(const NavMeshInput& input, const NavMeshSettings& s, const TileGrid& grid,
                  dtTileCacheCompressor& compressor, std::vector<Layer>& layers,
                  std::string& error) {
  const TileRasterizer rasterizer(input, s, grid, compressor);
  const int tileCount = grid.tilesX * grid.tilesZ;
  // Sized up front so that each worker writes only to the slot of the tile it drew, with no lock.
  std::vector<std::vector<Layer>> perTile(static_cast<std::size_t>(tileCount));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  // Only the first failure sets `error`; later ones are dropped. The flag also stops the other
  // workers from drawing more tiles.
  const auto fail = [&](const std::string& reason) {
    std::lock_guard lock(errorMutex);
    if (!failed.exchange(true)) error = reason;
  };
  const auto work = [&] {
    // An exception that escaped a thread's function would end the process, so running out of
    // memory, for example, becomes an ordinary bake failure.
    try {
      TileScratch scratch;
      std::string reason;
      // The atomic increment gives each index to one worker, so a slow tile does not hold up the
      // rest. Index 7 in a grid 5 tiles wide is tile (2, 1).
      for (int i = next++; i < tileCount && !failed; i = next++) {
        if (!rasterizer.rasterize(i % grid.tilesX, i / grid.tilesX, scratch, perTile[i], reason)) {
          fail(reason);
        }
      }
    } catch (const std::exception& e) {
      fail(e.what());
    }
  };

  const int wanted =
      s.bakeThreads > 0 ? s.bakeThreads : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which the lower bound turns into 1. tileCount is at least 1
  // because bakeImpl makes each grid side at least 1, so the clamp's bounds stay in order.
  const int threads = std::clamp(wanted, 1, tileCount);
  {
    // The inner scope is what joins the helpers: jthread's destructor waits, so `failed`, `error`
    // and `perTile` are final once the block closes.
    std::vector<std::jthread> helpers;
    try {
      // Starts at 1 because the calling thread does a share of the work itself.
      for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer helpers than asked: the ones running and this thread share the tiles.
    }
    work();
  }
  if (failed) return false;
  for (std::vector<Layer>& tile : perTile) {
    for (Layer& layer : tile) layers.push_back(std::move(layer));
  }
  return true;
}

// Runs the bake in order: check the input, lay out the grid, get the layers, then build the tile
// cache, the navigation mesh and the query on top. The layers come from the reuse list if
// possible, then from the layer file, and only then from voxelising. Returns null with `error` set
// on failure; the half-built impl is then freed by its unique_ptr.
std::unique_ptr<NavMeshImpl> bakeImpl(const NavMeshInput& input, const NavMeshSettings& s,
                                      std::string& error) {
  error = validate(input, s);
  if (!error.empty()) return nullptr;

  TileGrid grid;
  dtVcopy(grid.bmin, &input.vertices[0].x);
  dtVcopy(grid.bmax, &input.vertices[0].x);
  for (const glm::vec3& v : input.vertices) {
    dtVmin(grid.bmin, &v.x);
    dtVmax(grid.bmax, &v.x);
  }
  // Headroom above the highest surface, so its spans get the clearance they need.
  grid.bmax[1] += s.walkableHeight * s.cellHeight;
  int cellsX = 0;
  int cellsZ = 0;
  rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &cellsX, &cellsZ);
  // Rounds up, so that 130 cells with tileSize 64 give (130 + 63) / 64 = 3 tiles. Geometry with no
  // width on an axis still gets one tile.
  grid.tilesX = std::max(1, (cellsX + s.tileSize - 1) / s.tileSize);
  grid.tilesZ = std::max(1, (cellsZ + s.tileSize - 1) / s.tileSize);
  // Multiplied as long long, since the product of two large int counts could overflow before the
  // comparison.
  if (static_cast<long long>(grid.tilesX) * grid.tilesZ >
      (1ll << (kRefBitsForTilesAndPolys - kMinPolyBits))) {
    error = "too many tiles: raise tileSize or cellSize";
    return nullptr;
  }
  // Erosion and the layer partition look this far past the tile edge, so tiles agree at seams.
  grid.border = s.walkableRadius + 3;
  grid.tileWorld = s.tileSize * s.cellSize;
  grid.borderWorld = grid.border * s.cellSize;

  // Created before voxelising because the rasterizer already uses its compressor.
  auto impl = std::make_unique<NavMeshImpl>();
  impl->agentRadius = s.walkableRadius * s.cellSize;

  std::shared_ptr<const BakedLayers> baked =
      s.reuseLayers ? LayerReuse::instance().find(input, s) : nullptr;
  if (!baked) {
    auto fresh = std::make_shared<BakedLayers>();
    const std::uint64_t digest = s.layerFile.empty() ? 0 : inputDigest(input, s);
    if (s.layerFile.empty() || !readLayerFile(s.layerFile, digest, fresh->layers)) {
      if (!rasterizeAll(input, s, grid, impl->compressor, fresh->layers, error)) return nullptr;
      // An empty result is neither written nor kept for reuse, and ends below as "nothing is
      // walkable".
      if (!s.layerFile.empty() && !fresh->layers.empty())
        writeLayerFile(s.layerFile, digest, fresh->layers);
    }
    // Input and settings must be filled in before keep publishes the bake, since other threads may
    // then compare against it; from there on it is shared as const.
    fresh->input = input;
    fresh->settings = s;
    baked = fresh;
    if (s.reuseLayers && !fresh->layers.empty()) LayerReuse::instance().keep(baked);
  }
  impl->layers = baked;
  const std::vector<Layer>& layers = baked->layers;
  if (layers.empty()) {
    error = "nothing is walkable";
    return nullptr;
  }
  const int layerCount = static_cast<int>(layers.size());
  // Each layer takes a tile slot of its own, and polygons get the bits that remain. 300 layers
  // round up to 512, which is 9 bits, leaving 22 - 9 = 13 bits or 8192 polygons per tile; 16385
  // layers would need 15 bits and fail the check below.
  const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(layerCount))));
  const int polyBits = kRefBitsForTilesAndPolys - tileBits;
  if (polyBits < kMinPolyBits) {
    error = "too many tile layers: raise tileSize or cellSize";
    return nullptr;
  }

  dtTileCacheParams tcParams{};
  // The same origin goes to the tile cache and the navigation mesh, so that tile (x, z) means the
  // same square in both.
  dtVcopy(tcParams.orig, grid.bmin);
  tcParams.cs = s.cellSize;
  tcParams.ch = s.cellHeight;
  tcParams.width = s.tileSize;
  tcParams.height = s.tileSize;
  // The tile cache turns these back into voxels by truncation: a small bias keeps n * ch / ch
  // from landing just under n.
  tcParams.walkableHeight = (s.walkableHeight + 1e-3f) * s.cellHeight;
  tcParams.walkableClimb = (s.walkableClimb + 1e-3f) * s.cellHeight;
  tcParams.walkableRadius = s.walkableRadius * s.cellSize;
  tcParams.maxSimplificationError = s.maxSimplificationError;
  tcParams.maxTiles = layerCount;
  tcParams.maxObstacles = s.maxObstacles;
  impl->tileCache.reset(dtAllocTileCache());
  // The tile cache keeps pointers to these members of impl, so impl must stay at its heap address
  // for as long as the cache lives.
  if (!impl->tileCache ||
      dtStatusFailed(impl->tileCache->init(&tcParams, &impl->allocator, &impl->compressor,
                                           &impl->meshProcess))) {
    error = "could not create the tile cache";
    return nullptr;
  }

  dtNavMeshParams meshParams{};
  dtVcopy(meshParams.orig, grid.bmin);
  meshParams.tileWidth = grid.tileWorld;
  meshParams.tileHeight = grid.tileWorld;
  meshParams.maxTiles = layerCount;
  meshParams.maxPolys = 1 << polyBits;
  impl->navMesh.reset(dtAllocNavMesh());
  if (!impl->navMesh || dtStatusFailed(impl->navMesh->init(&meshParams))) {
    error = "could not create the navigation mesh";
    return nullptr;
  }

  for (const Layer& layer : layers) {
    // Read, never written or freed, by the tile cache: impl->layers keeps them.
    if (dtStatusFailed(impl->tileCache->addTile(layer.data.get(), layer.size, 0, nullptr))) {
      error = "could not add a tile layer";
      return nullptr;
    }
  }
  // Runs after all layers have been added, as each call builds every layer stored at that grid
  // position. A position without layers builds nothing and still succeeds.
  for (int tz = 0; tz < grid.tilesZ; ++tz) {
    for (int tx = 0; tx < grid.tilesX; ++tx) {
      if (dtStatusFailed(impl->tileCache->buildNavMeshTilesAt(tx, tz, impl->navMesh.get()))) {
        error = "could not build tile " + std::to_string(tx) + "," + std::to_string(tz);
        return nullptr;
      }
    }
  }

  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query ||
      dtStatusFailed(impl->query->init(impl->navMesh.get(), NavMeshImpl::kMaxNodes))) {
    error = "could not create the query";
    return nullptr;
  }
  return impl;
}

}  // namespace

// Public entry to the bake. `error` may be null, and it is written only on failure, so a caller
// should test the returned pointer and not the string.
std::unique_ptr<NavMesh> NavMesh::bake(const NavMeshInput& input, const NavMeshSettings& settings,
                                       std::string* error) {
  std::string reason;
  std::unique_ptr<NavMeshImpl> impl = bakeImpl(input, settings, reason);
  if (!impl) {
    if (error) *error = "navmesh bake: " + reason;
    return nullptr;
  }
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

}  // namespace engine::nav
