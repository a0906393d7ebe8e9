#pragma once
// The V-shaped wake behind a craft: for each wake configured, two lines of points on the
// water, one on each side, that start under the craft's stern and spread outward as they age
// (WakeTrail). This variant sets its lines up over two frames, one per frame and wake, and
// draws a wake only once both of its lines exist.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/scenery/WakeTrail.h"

namespace engine::render {
class LineRenderer;
}

namespace Skerry {

class WakeGenerator : public engine::Component {
 public:
  struct WakeLine {
    engine::Handle<engine::render::LineRenderer> lineRenderer;
    std::vector<WakePoint> points;  // newest first
    WakeLine() { points.reserve(WakeTrail::kReservedPoints); }
  };
  struct Wake {
    // [Units: m] craft space: the side +1 emitter; the side -1 one mirrors its x
    glm::vec3 origin{0.0f};
    // Once set up: [0] side -1 (mirrored origin, drifting to the craft's left for a positive
    // origin x), [1] side +1.
    std::vector<WakeLine> lines;
  };

  std::vector<Wake> wakes;
  ObjectTemplate wakePrefab;  // the line object
  float genDistance = 0.5f;   // [Units: m] [Limit: >= 0] a point is dropped past this spacing
  float maxAge = 5.0f;        // [Units: s] [Limit: >= 0] lifetime of a point

  // A point at `pos` drifting along the craft's current right-hand direction times `sign`.
  WakePoint CreateWakePoint(const glm::vec3& pos, float sign) const;
  // Every line object made so far, in creation order.
  const std::vector<engine::ObjectHandle>& lineObjects() const { return _lrs; }

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;

 private:
  engine::Routine GenerateWake(size_t wake);
  void DoWake(float side, const Wake& wake, WakeLine& wakeLine);

  std::vector<engine::ObjectHandle> _lrs;
  // Line objects made but not registered yet (each waits a frame in GenerateWake).
  std::vector<engine::ObjectHandle> _pending;
  std::vector<engine::RoutineHandle> _setUps;
  // Per wake, the first frame that draws it: the one after its second line came in. The lines
  // come in as the routines resume, after the frame's update, so a frame's update never sees a
  // wake finished in that frame, and neither does the drawing.
  std::vector<uint64_t> _drawnFrom;
};

}  // namespace Skerry
