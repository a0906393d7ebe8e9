#pragma once

// Navigation mesh service: bakes a tiled mesh from a triangle soup, answers path and nearest-point
// queries, and switches box obstacles on and off at run time. Main thread only.
//
// World convention: y up, yaw in degrees, a positive yaw turns +z toward +x.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::nav {

// A convex prism that is never walkable, whatever surface lies inside it. Surfaces are voxelised,
// not solids, so the water under an island stays walkable unless the island is listed here.
struct BlockedArea {
  std::vector<glm::vec2> footprint;  // Convex polygon, (x, z) per vertex, either winding.
                                     // [Limit: >= 3 vertices] [Units: m]
  float ymin = -1.0f;                // Bottom of the prism. [Limit: < ymax] [Units: m]
  float ymax = 1.0f;                 // Top of the prism. [Limit: > ymin] [Units: m]
};

struct NavMeshInput {
  std::vector<glm::vec3> vertices;  // [Units: m]
  std::vector<int> indices;         // Three per triangle. [Limit: 0 <= index < vertices.size()]
  std::vector<BlockedArea> blockedAreas;
};

// Defaults suit a course of about 600 m and an agent of 1 m radius on flat water. The tiled build
// partitions each tile itself, keeps polygons to at most 6 vertices and samples no height detail,
// so region sizes, edge length and detail sampling have no setting here.
struct NavMeshSettings {
  float cellSize = 0.5f;                // Voxel size on the xz-plane. [Limit: > 0] [Units: m]
  float cellHeight = 0.25f;             // Voxel size along y. [Limit: > 0] [Units: m]
  float walkableSlopeAngle = 45.0f;     // Steepest walkable surface. [Limit: 0 <= value < 90]
                                        // [Units: degrees]
  int walkableHeight = 6;               // Clearance the agent needs. [Limit: >= 3] [Units: vx]
  int walkableClimb = 1;                // Highest step the agent crosses. [Limit: >= 0] [Units: vx]
  int walkableRadius = 2;               // Agent radius: walls, blocked areas and obstacles are kept
                                        // this far away. [Limit: 0 <= value < 255] [Units: vx]
  float maxSimplificationError = 1.3f;  // Largest distance a polygon edge strays from the voxel
                                        // outline. [Limit: >= 0] [Units: vx]
  int tileSize = 64;                    // Tile width and depth. Obstacles rebuild whole tiles, and
                                        // one obstacle may touch at most 8 tiles.
                                        // [Limit: 16 <= value <= 255] [Units: vx]
  int maxObstacles = 128;               // Obstacles alive at once. [Limit: 1 <= value <= 4096]
  int bakeThreads = 0;  // Threads that voxelise tiles during the bake; 0 = one per hardware
                        // thread. The mesh does not depend on it. [Limit: 0 <= value <= 256]
  // A bake of the same input with the same voxel settings as one of the last few in this
  // process takes that bake's tile layers instead of voxelising again (a level loaded again:
  // a retry, the level loop). The mesh does not depend on it.
  bool reuseLayers = true;
  // Non-empty: a file that keeps the tile layers between runs. A bake takes them from it when
  // it holds layers of this input and these voxel settings written by this baker
  // (NavMesh::kBakerVersion), and otherwise voxelises and replaces the file whole: a missing,
  // corrupt or foreign file is rebuilt. A file that cannot be written is no error. The mesh does
  // not depend on it.
  std::filesystem::path layerFile;
};

enum class PathStatus {
  Complete,  // The path reaches the target.
  Partial,   // The path ends at the reachable point nearest to the target.
  Invalid,   // Start or target is not on the mesh, or the query failed; no corners.
};

struct NavPath {
  PathStatus status = PathStatus::Invalid;
  // Straight-path corners on the mesh: the first is the start, the last the end. [Units: m]
  std::vector<glm::vec3> corners;
};

// Salted: an id whose obstacle was removed never matches an obstacle created later.
struct ObstacleId {
  std::uint32_t value = 0;  // 0 = none.
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ObstacleId, ObstacleId) = default;
};

struct NavMeshImpl;

class NavMesh {
 public:
  // Start and target snap to the mesh within this box around them. [Units: m]
  static constexpr glm::vec3 kSnapExtent{2.0f, 4.0f, 2.0f};
  // Changes whenever the bake would voxelise the same input differently: a layer file of
  // another version is rebuilt.
  static constexpr int kBakerVersion = 1;

  // Returns null and a one-line reason in *error (when given) for bad input or a bake that
  // leaves nothing walkable.
  static std::unique_ptr<NavMesh> bake(const NavMeshInput& input,
                                       const NavMeshSettings& settings = {},
                                       std::string* error = nullptr);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Fills `out` (reusing its storage) and returns out.status. Complete means the last corner is
  // the target snapped onto the mesh, horizontally within 0.1 m of it.
  PathStatus calculatePath(glm::vec3 from, glm::vec3 to, NavPath& out) const;

  // Nearest point on the mesh no farther than maxDistance (3D) from p. [Units: m]
  bool samplePosition(glm::vec3 p, float maxDistance, glm::vec3& nearest) const;

  // An oriented box, widened by the agent radius on the xz-plane; it takes effect at the next
  // update(). Returns no id when the obstacle pool is full or the box would touch more than 8
  // tiles. [Units: m, degrees]
  ObstacleId addBoxObstacle(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees);
  // Takes effect at the next update(). Unknown or stale ids are ignored.
  void removeObstacle(ObstacleId id);
  // Applies every pending obstacle change.
  void update();

  // The polygon outlines of the mesh as line segments (pairs of points), for debug drawing.
  void debugEdges(std::vector<glm::vec3>& segments) const;
  // A path's corners as line segments.
  static void debugPath(const NavPath& path, std::vector<glm::vec3>& segments);

 private:
  explicit NavMesh(std::unique_ptr<NavMeshImpl> impl);
  std::unique_ptr<NavMeshImpl> impl_;
};

}  // namespace engine::nav
