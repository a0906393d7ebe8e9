#pragma once
// Everything the course builder places, worked out from a level as plain data: no scene
// objects, no physics or render calls. The same layout feeds the autopilot's course helpers.
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/course/CentreLine.h"
#include "content/course/ConvexFootprint.h"
#include "content/course/LevelData.h"
#include "content/course/OrientedBox.h"
#include "engine/nav/NavMesh.h"

namespace content {

// Fixed rules of the layout, shared by the builder and its checks.
namespace layout {
inline constexpr float kStationStep = 1.5f;  // [Units: m] centre-line resampling
// The bake's band stops this far inside the walls, and the bake keeps its mesh another agent
// radius (1 m) in: a craft's centre stays far enough off a wall for its bow, 1.4 m ahead,
// and the wall ray cast from it to stay outside the wall's box.
inline constexpr float kNavInset = 1.5f;           // [Units: m]
inline constexpr float kWaterMargin = 80.0f;       // [Units: m] sea beyond the course band
inline constexpr float kLandClearance = 4.0f;      // [Units: m] land kept off the walls
inline constexpr float kWallOverlap = 0.5f;        // [Units: m] trigger boxes reach into the walls
inline constexpr float kTriggerHalfHeight = 3.0f;  // [Units: m]
inline constexpr float kLineHalfDepth = 0.75f;     // [Units: m] lap line and checkpoints
inline constexpr float kTurnSignHalfDepth = 2.0f;  // [Units: m]
inline constexpr float kEdgeBuoyOffset = 1.5f;     // [Units: m] outside the walls
inline constexpr float kEdgeFloatSpacing = 3.0f;   // [Units: m] along the centre line
inline constexpr float kEdgeFloatOffset = 0.6f;    // [Units: m] outside the walls
inline constexpr float kGuideStep = 2.0f;          // [Units: m] guide-line point spacing
inline constexpr float kWallClearance = 1.0f;      // [Units: m] objects kept off the walls
// Derived loops spread their lanes over the width less this on each side.
inline constexpr float kWaypointClearance = 6.0f;  // [Units: m]
inline constexpr float kWaypointSpacing = 28.0f;   // [Units: m] for derived loops
// Opponents aim at a random point this close to a waypoint, across the water.
inline constexpr float kAimRadius = 4.0f;  // [Units: m]
// The bake keeps its mesh one agent radius off the band's edge, and a ramp's cut-out is its
// footprint grown by the same (the default navigation agent).
inline constexpr float kNavAgentRadius = 1.0f;  // [Units: m]
// The mesh follows 0.5 m voxels and its outline strays up to 0.65 m from them: an aim that
// close to its edge may fall just off it, and the path there comes back partial.
inline constexpr float kNavEdgeSlack = 1.0f;  // [Units: m]
// So that every aim lies on the mesh, waypoints keep this far inside the walls...
inline constexpr float kAimWallClearance =
    kNavInset + kNavAgentRadius + kNavEdgeSlack + kAimRadius;  // [Units: m]
// ...and this far off a ramp's footprint (measured on its own axes, a box around it).
inline constexpr float kAimRampClearance =
    kNavAgentRadius + kNavEdgeSlack + kAimRadius;  // [Units: m]
}  // namespace layout

struct Polyline {
  std::vector<glm::vec3> points;  // on the sea
  bool closed = false;            // the last point joins the first
};

// Input of the navigation-mesh bake: water triangles over the course band, and
// land footprints to mark blocked (Recast voxelises surfaces, so water under land stays
// walkable unless it is marked).
struct NavBakeInput {
  std::vector<glm::vec3> vertices;
  // Three vertex indices per triangle, wound so that (v1 - v0) x (v2 - v0) points up.
  std::vector<int> triangles;
  std::vector<ConvexFootprint> blocked;

  // What the bake takes: land blocked from 2 m under the sea to 2 m over its top.
  engine::nav::NavMeshInput meshInput() const;
};

struct WaterArea {
  glm::vec2 min{0.0f};  // [Units: m] (x, z) corner of the sea rectangle
  glm::vec2 max{0.0f};
};

struct Checkpoint {
  OrientedBox volume;
  float distance = 0.0f;  // [Units: m] along the lap
};

struct TurnSign {
  OrientedBox volume;
  TurnDirection direction = TurnDirection::Left;
  float distance = 0.0f;       // [Units: m] of the trigger along the lap
  float curveDistance = 0.0f;  // [Units: m] of the curve's entry along the lap
  int curvePoint = 0;          // the control point the file marked
};

// One canister and the three spots it moves between (it starts on spot 0).
struct NitroCanister {
  std::array<glm::vec3, 3> spots{};
  std::array<float, 3> distances{};  // [Units: m] along the lap
};

struct RampPlacement {
  glm::vec3 position{0.0f};  // centre of the footprint, on the sea
  float yawDegrees = 0.0f;   // heading of the run-up direction
  glm::vec3 size{0.0f};      // [Units: m] width, lip height, length
  float distance = 0.0f;
};

struct ObstaclePlacement {
  glm::vec3 position{0.0f};
  ObstacleKind kind = ObstacleKind::Buoy;
  float distance = 0.0f;
};

struct GuideLine {
  Polyline line;                     // along the fast line, on the sea
  float width = 0.0f;                // [Units: m] of the ridden band
  std::vector<OrientedBox> volumes;  // one per line segment; together the trigger volume
  float from = 0.0f;                 // [Units: m] along the lap
  float to = 0.0f;
};

struct GridSlot {
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;  // facing along the course
  bool frontRow = false;    // nearer the line than the player's row
};

struct PropPlacement {
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  PropKind kind = PropKind::Windsurfer;
};

struct CourseLayout {
  CentreLine centreLine;
  WaterArea water;
  NavBakeInput nav;
  std::vector<ConvexFootprint> islands;
  std::vector<ConvexFootprint> shores;
  Polyline leftWall;                    // closed, along the left edge in driving order
  Polyline rightWall;                   // closed, along the right edge
  std::vector<Checkpoint> checkpoints;  // in course order, the first on the lap line
  OrientedBox lapLine;
  std::vector<TurnSign> turnSigns;  // in file order
  std::array<NitroCanister, 2> canisters{};
  std::vector<RampPlacement> ramps;
  std::vector<ObstaclePlacement> obstacles;
  GuideLine guideLine;
  std::array<GridSlot, 1 + kOpponentCount> grid{};  // 0 the player, then the opponents
  std::vector<glm::vec3> edgeBuoys;
  // The floats marking both edges: left and right in turn, from the lap line on; the k-th
  // pair (index / 2) is white for even k, blue for odd.
  std::vector<glm::vec3> edgeFloats;
  std::vector<PropPlacement> props;
  std::vector<std::vector<glm::vec3>> waypointLoops;  // one per opponent, in driving order

  float lapLength() const { return centreLine.lapLength(); }
};

// The layout of a level that parseLevel accepted.
CourseLayout buildCourseLayout(const LevelData& level);

}  // namespace content
