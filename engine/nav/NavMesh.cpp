/*
 * Serves a baked mesh at run time: path and nearest-point queries go to Detour's query object,
 * obstacle changes to the tile cache. Adding or removing an obstacle only queues a request;
 * flush() works the queue off and rebuilds the touched tiles, so queries see the old mesh until
 * update() runs or a full queue forces a flush. Path queries write to scratch arrays in
 * NavMeshImpl, so calculatePath must not run twice at once on one mesh, although it is const.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavMeshImpl.h"

namespace engine::nav {
namespace {

// A target snapped farther than this (horizontally) from the path's end was not reached.
constexpr float kReachTolerance = 0.1f;

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TileScratchAllocator::TileScratchAllocator(std::size_t capacity)
    : buffer_(new unsigned char[capacity]), capacity_(capacity) {}

TileScratchAllocator::~TileScratchAllocator() {
  for (void* p : overflow_) std::free(p);
}

// Makes every block handed out so far invalid, so no caller may still hold one. When the requests
// since the last reset exceeded the buffer, it grows to their sum: with capacity 32, requests of
// 16 and 48 make it 64, and the same sequence then fits without malloc.
void TileScratchAllocator::reset() {
  for (void* p : overflow_) std::free(p);
  overflow_.clear();
  if (requested_ > capacity_) {
    capacity_ = requested_;
    buffer_.reset(new unsigned char[capacity_]);
  }
  top_ = 0;
  requested_ = 0;
}

// Hands out blocks from the front of the buffer. Sizes round up to a multiple of 16: 20 becomes
// 32, and 32 stays 32.
void* TileScratchAllocator::alloc(std::size_t size) {
  // Keep every block aligned for any scalar the tile builder stores.
  const std::size_t aligned = (size + 15) & ~std::size_t{15};
  // Counted even when the block ends up in overflow_, so that reset() learns the full need.
  requested_ += aligned;
  if (top_ + aligned <= capacity_) {
    void* p = buffer_.get() + top_;
    top_ += aligned;
    return p;
  }
  // A block that does not fit lives in overflow_ until the next reset() or the destructor. A
  // failed malloc returns null to the caller.
  void* p = std::malloc(aligned);
  if (p) overflow_.push_back(p);
  return p;
}

// Stores the layer bytes unchanged. The size check comes before the copy, so a failure writes
// nothing.
dtStatus CopyCompressor::compress(const unsigned char* buffer, int bufferSize,
                                  unsigned char* compressed, int maxCompressedSize,
                                  int* compressedSize) {
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus CopyCompressor::decompress(const unsigned char* compressed, int compressedSize,
                                    unsigned char* buffer, int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

void FlagWalkablePolys::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    // The filter set up in NavMeshImpl includes only kWalkableFlag, so a polygon left at 0 is
    // invisible to every query that uses it.
    polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
  }
}

NavMeshImpl::NavMeshImpl() {
  filter.setIncludeFlags(kWalkableFlag);
  filter.setExcludeFlags(0);
  // Sized once here, so path queries need no allocation for these arrays; a corner takes three
  // floats.
  polys.resize(kMaxPathPolys);
  corners.resize(3 * kMaxCorners);
  cornerPolys.resize(kMaxCorners);
}

bool NavMeshImpl::canSee(dtPolyRef from, const float* a, const float* b) const {
  dtRaycastHit hit{};
  // Detour leaves hit.t at FLT_MAX when the ray reaches b without meeting a wall. A null polygon
  // or a failed raycast counts as not visible.
  return from && dtStatusSucceed(query->raycast(from, a, b, &filter, 0, &hit)) && hit.t == FLT_MAX;
}

void NavMeshImpl::flush() {
  bool upToDate = false;
  // Each call rebuilds one tile and the queue only shrinks, so this ends.
  while (!upToDate) tileCache->update(0.0f, navMesh.get(), &upToDate);
  // The request queue is empty once the cache reports that it is up to date, so counting starts
  // again.
  queuedChanges = 0;
}

NavMesh::NavMesh(std::unique_ptr<NavMeshImpl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

// Snaps both ends to polygons, finds a polygon corridor, pulls it straight and drops needless
// corners. Corners are added only after the last early return, so a failure leaves status Invalid
// and an empty list.
PathStatus NavMesh::calculatePath(glm::vec3 from, glm::vec3 to, NavPath& out) const {
  out.corners.clear();
  out.status = PathStatus::Invalid;
  if (!finite(from) || !finite(to)) return out.status;

  const dtNavMeshQuery& query = *impl_->query;
  const float* extent = &kSnapExtent.x;
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  if (dtStatusFailed(query.findNearestPoly(&from.x, extent, &impl_->filter, &startRef, start)) ||
      !startRef) {
    return out.status;
  }
  if (dtStatusFailed(query.findNearestPoly(&to.x, extent, &impl_->filter, &endRef, end)) ||
      !endRef) {
    return out.status;
  }

  dtPolyRef* polys = impl_->polys.data();
  int polyCount = 0;
  const dtStatus found = query.findPath(startRef, endRef, start, end, &impl_->filter, polys,
                                        &polyCount, NavMeshImpl::kMaxPathPolys);
  if (dtStatusFailed(found) || polyCount == 0) return out.status;

  // Detour reports success with these detail bits when it ran out of nodes or room; what it found
  // is still usable, but the target may not be reached.
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT | DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL);
  if (polys[polyCount - 1] != endRef) {
    // Aim at the point of the last reached polygon nearest to the target, so the end stays on
    // the mesh.
    partial = true;
    float closest[3];
    if (dtStatusFailed(query.closestPointOnPoly(polys[polyCount - 1], end, closest, nullptr))) {
      return out.status;
    }
    dtVcopy(end, closest);
  }

  float* corners = impl_->corners.data();
  dtPolyRef* cornerPolys = impl_->cornerPolys.data();
  int cornerCount = 0;
  const dtStatus straight =
      query.findStraightPath(start, end, polys, polyCount, corners, nullptr, cornerPolys,
                             &cornerCount, NavMeshImpl::kMaxCorners);
  if (dtStatusFailed(straight) || cornerCount == 0) return out.status;
  partial = partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);

  // The search costs polygons by their edge midpoints, so the corridor may bend through a vertex
  // where tiles meet although open water lies between: keep only the corners that the previous
  // kept corner cannot see past along the mesh.
  const auto corner = [corners](int i) {
    return glm::vec3(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  };
  out.corners.push_back(corner(0));
  // Tries the farthest corner first. With five corners, if 0 cannot see 4 or 3 but sees 2, corner
  // 1 is dropped and the scan goes on from 2. The next corner is accepted without a test, so each
  // round advances.
  for (int i = 0; i < cornerCount - 1;) {
    int j = cornerCount - 1;
    while (j > i + 1 && !impl_->canSee(cornerPolys[i], &corners[3 * i], &corners[3 * j])) --j;
    out.corners.push_back(corner(j));
    i = j;
  }
  const glm::vec3& last = out.corners.back();
  // Measured to the requested target, not the snapped one: a target 1.5 m off the shore gives
  // Partial even when its nearest polygon was reached. Height is ignored.
  if (std::hypot(last.x - to.x, last.z - to.z) > kReachTolerance) partial = true;
  out.status = partial ? PathStatus::Partial : PathStatus::Complete;
  return out.status;
}

bool NavMesh::samplePosition(glm::vec3 p, float maxDistance, glm::vec3& nearest) const {
  // The negated comparison also rejects NaN. Whenever the result is false, `nearest` keeps its old
  // value.
  if (!finite(p) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return false;
  const float extent[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float point[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, extent, &impl_->filter, &ref, point)) ||
      !ref) {
    return false;
  }
  // The search is a box; its corners lie farther than maxDistance.
  if (dtVdist(&p.x, point) > maxDistance) return false;
  nearest = glm::vec3(point[0], point[1], point[2]);
  return true;
}

ObstacleId NavMesh::addBoxObstacle(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees) {
  if (!finite(center) || !finite(halfExtents) || !std::isfinite(yawDegrees) ||
      halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
    return {};
  }
  // Tiles are not eroded again when rebuilt, so the agent's clearance is added to the box.
  const glm::vec3 half(halfExtents.x + impl_->agentRadius, halfExtents.y,
                       halfExtents.z + impl_->agentRadius);

  // The tile cache silently applies an obstacle to its first 8 tiles only: refuse bigger ones.
  // Same bounds as the tile cache takes for an oriented box.
  const float reach = 1.41f * std::max(half.x, half.z);
  // The bounds do not depend on the yaw: widened half sizes of 3 and 1 reach 4.23 m to each side
  // on both axes.
  const float bmin[3] = {center.x - reach, center.y - half.y, center.z - reach};
  const float bmax[3] = {center.x + reach, center.y + half.y, center.z + reach};
  // Four times the limit, so the count can rise above it; an array of exactly the limit would hide
  // the excess.
  dtCompressedTileRef touched[4 * DT_MAX_TOUCHED_TILES];
  int touchedCount = 0;
  impl_->tileCache->queryTiles(bmin, bmax, touched, &touchedCount, 4 * DT_MAX_TOUCHED_TILES);
  if (touchedCount > DT_MAX_TOUCHED_TILES) return {};

  // Detour's request queue has a fixed size and refuses requests once full, so pending changes are
  // applied first. This call may therefore rebuild tiles at once.
  if (impl_->queuedChanges >= NavMeshImpl::kMaxQueuedChanges) impl_->flush();
  dtObstacleRef ref = 0;
  if (dtStatusFailed(
          impl_->tileCache->addBoxObstacle(&center.x, &half.x, glm::radians(yawDegrees), &ref))) {
    return {};
  }
  ++impl_->queuedChanges;
  return ObstacleId{ref};
}

void NavMesh::removeObstacle(ObstacleId id) {
  if (!id) return;
  const dtTileCacheObstacle* obstacle = impl_->tileCache->getObstacleByRef(id.value);
  // An obstacle already waiting for removal is left alone, so a repeated call queues nothing.
  if (!obstacle || obstacle->state == DT_OBSTACLE_EMPTY ||
      obstacle->state == DT_OBSTACLE_REMOVING) {
    return;
  }
  if (impl_->queuedChanges >= NavMeshImpl::kMaxQueuedChanges) impl_->flush();
  if (dtStatusSucceed(impl_->tileCache->removeObstacle(id.value))) ++impl_->queuedChanges;
}

void NavMesh::update() {
  impl_->flush();
}

// Appends without clearing `segments`. An edge shared by two polygons of a tile is added once by
// each.
void NavMesh::debugEdges(std::vector<glm::vec3>& segments) const {
  const dtNavMesh& mesh = *impl_->navMesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* a = &tile->verts[poly.verts[v] * 3];
        // The modulo closes the outline: a triangle gives 0-1, 1-2 and 2-0.
        const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
        segments.emplace_back(a[0], a[1], a[2]);
        segments.emplace_back(b[0], b[1], b[2]);
      }
    }
  }
}

void NavMesh::debugPath(const NavPath& path, std::vector<glm::vec3>& segments) {
  // n corners give n - 1 segments. Starting at 1 makes an empty or single-corner path add nothing.
  for (size_t i = 1; i < path.corners.size(); ++i) {
    segments.push_back(path.corners[i - 1]);
    segments.push_back(path.corners[i]);
  }
}

}  // namespace engine::nav
