#pragma once
// The same V-shaped wake as Skerry::WakeGenerator, for boats: both lines of every wake are
// set up at once when it is enabled, and every wake is drawn from the first frame.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/scenery/WakeTrail.h"

namespace engine::render {
class LineRenderer;
}

namespace Skerry::Boat {

class WakeGenerator : public engine::Component {
 public:
  struct WakeLine {
    engine::Handle<engine::render::LineRenderer> _lineRenderer;
    std::vector<WakePoint> points;  // newest first
    WakeLine() { points.reserve(WakeTrail::kReservedPoints); }
  };
  struct Wake {
    // [Units: m] craft space: the side +1 emitter; the side -1 one mirrors its x
    glm::vec3 origin{0.0f};
    std::vector<WakeLine> lines;  // [0] side -1, [1] side +1
  };

  std::vector<Wake> _wakes;
  ObjectTemplate _wakePrefab;  // the line object
  float _genDistance = 0.5f;   // [Units: m] [Limit: >= 0] a point is dropped past this spacing
  float _maxAge = 5.0f;        // [Units: s] [Limit: >= 0] lifetime of a point

  WakePoint CreateWakePoint(const glm::vec3& pos, float sign) const;
  const std::vector<engine::ObjectHandle>& lineObjects() const { return _lrs; }

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;

 private:
  std::vector<engine::ObjectHandle> _lrs;
};

}  // namespace Skerry::Boat
