#pragma once
// What both wake generators do to one side of a wake each frame: drop a point under the
// emitter when it has moved far enough, push every point sideways away from the track, age
// the points out, and hand the polyline to the line renderer. Points lie on the water's rest
// plane (y = 0); the wake's shader lays them on the drawn waves.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class SceneObject;
class Transform;
namespace render {
class LineRenderer;
}
}  // namespace engine

namespace Skerry {

// Builds a new scene object; a wake's line template must carry a LineRenderer that takes
// world-space positions.
using ObjectTemplate = std::function<engine::SceneObject&(engine::Runtime&)>;

struct WakePoint {
  glm::vec3 pos{0.0f};  // [Units: m] world space, y always 0
  glm::vec3 dir{0.0f};  // world space, y = 0: where the point drifts (not normalised)
  float age = 0.0f;     // [Units: s]
};

class WakeTrail {
 public:
  static constexpr float kDriftSpeed = 3.0f;  // [Units: m/s] times a point's `dir`
  // Room made for each line's points up front, so that a running wake does not allocate: a
  // craft at 30 m/s with the default spacing and lifetime keeps about 300.
  static constexpr size_t kReservedPoints = 512;

  // The emitter of side `side` (-1 or +1): (origin.x * side, origin.y, origin.z) from the
  // craft's local space into the world, dropped to y = 0.
  static glm::vec3 EmitterPoint(const engine::Transform& craft, const glm::vec3& origin, float side);
  // A new point at `pos` drifting along the horizontal part of `right` times `sign`.
  static WakePoint CreateWakePoint(const glm::vec3& pos, float sign, const glm::vec3& right);
  // Steps 2 and 3 of a line's frame: a new point at the front (newest first) when the line is
  // empty or the newest point is farther than `genDistance` from `emitter`; then from the
  // oldest to the newest, a point older than `maxAge` goes and every other one ages by `dt`
  // and drifts. A point exactly `maxAge` old stays one more frame.
  static void Advance(std::vector<WakePoint>& points, const glm::vec3& emitter, float sign,
                      const glm::vec3& right, float genDistance, float maxAge, float dt);
  // The polyline: the emitter first, then the points newest to oldest.
  static void WritePolyline(engine::render::LineRenderer& line, const glm::vec3& emitter,
                            const std::vector<WakePoint>& points);
  // A fresh line object from `wakeTemplate`: at the world origin, turned 90 degrees about x
  // (flat, for a line that lies along its object's plane).
  static engine::SceneObject& InstantiateLine(engine::Runtime& runtime,
                                              const ObjectTemplate& wakeTemplate);
  // Takes `object` out of the picture now and destroys it at the end of the frame.
  static void DestroyLine(engine::SceneObject& object);
};

}  // namespace Skerry
