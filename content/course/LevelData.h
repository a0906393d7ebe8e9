#pragma once
// What a level file says, checked and in game units. Positions on the sea are (x, z) pairs:
// metres, y up, the sea at y = 0, +x right and +z forward; distances along the course are
// metres of centre-line length from the lap line in driving order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace content {

// The direction a turn sign shows; the values match the game's sign enumeration.
enum class TurnDirection { Left = 0, Right = 1 };
enum class ObstacleKind { Buoy, Barrel };
enum class PropKind { Windsurfer, Surfboard, Raft, Ball };

// A control point of the closed centre line, in driving order.
struct CoursePoint {
  glm::vec2 position{0.0f};  // [Units: m] (x, z) [Limit: |x|, |z| <= 5000]
  float width = 30.0f;       // [Units: m] wall to wall [Limit: 10..80]
};

// A spot given relative to the course.
struct CoursePlace {
  float at = 0.0f;      // [Units: m] distance along the lap [Limit: 0..lap length]
  float offset = 0.0f;  // [Units: m] sideways, positive to the left [Limit: inside the walls]
};

// An island: an elliptic footprint, kept clear of the course.
struct IslandData {
  glm::vec2 centre{0.0f};   // [Units: m] (x, z)
  glm::vec2 radii{10.0f};   // [Units: m] along its own x and z [Limit: 3..300]
  float yawDegrees = 0.0f;  // [Units: deg] turn of its own z from +z [Limit: -360..360]
  float height = 4.0f;      // [Units: m] top above the sea [Limit: 0.5..60]
};

// A stretch of shore: a convex footprint of land, kept clear of the course.
struct ShoreData {
  std::vector<glm::vec2> outline;  // [Units: m] (x, z) corners, convex [Limit: >= 3]
  float height = 3.0f;             // [Units: m] [Limit: 0.5..60]
};

// A curve that gets a turn sign ahead of it.
struct TurnMark {
  int point = 0;                           // control point at the apex [Limit: 0..points-1]
  std::optional<TurnDirection> direction;  // none: taken from the curve's bend
  float lead = 35.0f;                      // [Units: m] sign ahead of the curve [Limit: 10..120]
};

struct RampData {
  CoursePlace place;
  float yawOffset = 0.0f;  // [Units: deg] turn from the course heading [Limit: -30..30]
  glm::vec3 size{6.0f, 1.5f,
                 8.0f};  // [Units: m] width, lip height, length [Limit: 2..12, 0.3..5, 3..10]
};

struct ObstacleData {
  CoursePlace place;
  ObstacleKind kind = ObstacleKind::Buoy;
};

// The guide line rides a fast line over [from, to] of the lap.
struct GuideLineData {
  float from = 0.0f;   // [Units: m] start along the lap [Limit: 0..lap length]
  float to = 100.0f;   // [Units: m] end along the lap [Limit: from + 40..from + lap length / 2]
  float pull = 0.7f;   // share of the free half width taken toward the inside [Limit: 0..1]
  float width = 3.0f;  // [Units: m] width of the ridden band [Limit: 1..8]
};

struct PropData {
  glm::vec2 position{0.0f};  // [Units: m] (x, z)
  float yawDegrees = 0.0f;   // [Units: deg] [Limit: -360..360]
  PropKind kind = PropKind::Windsurfer;
};

struct PlayerTuning {
  std::string name = "You";      // [Limit: 1..16 characters]
  float moveSpeed = 16.0f;       // [Units: m/s] cruising speed [Limit: 14..18]
  float nosModifier = 1.6f;      // factor on moveSpeed during a nitro boost [Limit: 1..1.8]
  float rotationSpeed = 100.0f;  // [Units: deg/s per unit of steering] [Limit: 90..200]
};

struct OpponentData {
  std::string name;            // [Limit: 1..16 characters]
  float startSpeed = 17.0f;    // [Units: m/s] from the start until the slow-down [Limit: 10..24]
  float moveSpeed = 15.0f;     // [Units: m/s] base speed [Limit: 10..24]
  float rotationSpeed = 5.0f;  // [Units: rad/s] heading turn rate [Limit: 5..20]
  // Share of the free half width the derived loop keeps to, positive to the left; used only
  // when the file gives no waypoints. [Limit: -1..1]
  std::optional<float> lane;
  // The loop in driving order, on the sea (y = 0). Empty: derived from the centre line.
  // [Limit: 3..200 waypoints]
  std::vector<glm::vec3> waypoints;
};

// Where the five racers wait: rows behind the lap line, facing along the course.
struct StartGridData {
  float distanceBehind = 6.0f;  // [Units: m] lap line to the front row [Limit: 3..12]
  float rowGap = 4.0f;          // [Units: m] between the two rows [Limit: 2..6]
  float laneSpacing = 5.0f;     // [Units: m] between neighbouring lanes [Limit: 3..8]
};

// Limits of the sea's values: the wave model sums at most 12 waves (WaveModel::kMaxWaves).
inline constexpr int kMaxSeaWaves = 12;
inline constexpr float kMaxSeaAmplitude = 3.0f;     // [Units: m]
inline constexpr float kMinSeaWavelength = 1.0f;    // [Units: m]
inline constexpr float kMaxSeaWavelength = 200.0f;  // [Units: m]
inline constexpr int kMaxSeaSeed = 999999;          // short enough to print in an error line

// One hand-made wave of the sea.
struct SeaWaveData {
  float amplitude = 0.0f;    // [Units: m] [Limit: 0..kMaxSeaAmplitude]
  float direction = 0.0f;    // [Units: deg] of travel, 0 toward +z, 90 toward +x [Limit: -360..360]
  float wavelength = 10.0f;  // [Units: m] [Limit: kMinSeaWavelength..kMaxSeaWavelength]
  // [Units: m] (x, z): rings spreading from here instead of a wave along `direction`
  std::optional<glm::vec2> rings;
};

// The sea's waves and look where a level sets them; whatever is left out keeps the sea's own
// default (the water data's). Generated waves follow the sea's rule from the four wave values
// and the seed; hand-made waves, when there are any, replace them.
struct SeaData {
  std::optional<int> waveCount;          // [Limit: 1..kMaxSeaWaves]
  std::optional<float> waveAmplitude;    // [Units: m] highest crest of all waves together
                                         // [Limit: 0..kMaxSeaAmplitude]
  std::optional<float> waveDirection;    // [Units: deg] travel of the main swell [Limit: -360..360]
  std::optional<float> waveLength;       // [Units: m] of the longest wave
                                         // [Limit: kMinSeaWavelength..kMaxSeaWavelength]
  std::optional<int32_t> seed;           // of the generated waves, never the game's random stream
                                         // [Limit: -kMaxSeaSeed..kMaxSeaSeed]
  std::vector<SeaWaveData> customWaves;  // [Limit: 0..kMaxSeaWaves] non-empty: these waves
  std::optional<float> maxVisibility;    // [Units: m] depth where the floor is lost [Limit: 1..200]
  std::optional<int> foamType;           // 0 basic, 1 lite, 2 medium, 3 dense
};

inline constexpr int kOpponentCount = 4;
inline constexpr int kNitroSpotCount = 6;

struct LevelData {
  std::string name;                 // shown on screens [Limit: 1..40 characters, no controls]
  std::vector<CoursePoint> points;  // closed centre line [Limit: 3..200 points, lap 100..2000 m]
  float checkpointSpacing = 25.0f;  // [Units: m] between checkpoints [Limit: 20..30]
  float edgeBuoySpacing = 15.0f;    // [Units: m] between decorative edge buoys [Limit: 5..60]

  std::vector<IslandData> islands;
  std::vector<ShoreData> shores;

  int totalLapCount = 2;            // [Limit: 1..5]
  float animationMoveTime = 0.35f;  // [Units: s] step time of the end-screen entry [Limit: 0.05..5]
  PlayerTuning player;
  std::vector<OpponentData> opponents;  // [Limit: exactly kOpponentCount]

  std::vector<TurnMark> turns;
  // Nitro spots in course order; canisters A and B take them in turn (A1 B1 A2 B2 A3 B3).
  std::array<CoursePlace, kNitroSpotCount> nitroSpots{};
  std::vector<RampData> ramps;
  std::vector<ObstacleData> obstacles;
  GuideLineData guideLine;
  std::vector<PropData> props;
  StartGridData start;
  SeaData sea;
};

}  // namespace content
