#pragma once
// Shows the guide line's state: white dashes lying on the drawn waves, lit green while
// "_isOn" is set on its material, when the dashes also grow wider and longer and point the
// way like arrows. The line rides the sampled sea a little above it, so it lies on the water
// under a craft riding it rather than across its hull.
//
// Sits beside the line's LineRenderer, whose points at start are the path (any height); the
// look replaces them with the dashes. Only the drawing changes: the trigger band and the
// pilots' copy of the path are built from the course, not from these points.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {
class LineRenderer;
}

namespace Utilities {

class GuideLineLook : public engine::Component {
 public:
  float period = 4.0f;          // [Units: m] [Limit: > 0] from one dash's start to the next
  float dashLength = 2.0f;      // [Units: m] [Limit: 0..period] unlit
  float litDashLength = 3.2f;   // [Units: m] [Limit: 0..period] lit
  float litTipWidth = 0.25f;    // [Limit: 0..1] width of a lit dash's front end, of its full width
  float aboveWater = 0.15f;     // [Units: m] over the sampled wave surface
  float stationSpacing = 1.5f;  // [Units: m] [Limit: > 0] where the sea is sampled

 protected:
  void onStart() override;
  void onPresent() override;
  void onDestroy() override;

 private:
  struct DashPoint {
    float along;  // [Units: m] along the path
    float alpha;  // 0 on the gaps' sides of a dash edge
    float width;  // of the line's width
  };
  void BuildDashes(bool lit);
  glm::vec3 PathAt(float along) const;
  float WaterAt(float along) const;

  engine::render::LineRenderer* _line = nullptr;
  std::vector<glm::vec3> _path;   // the start points, flat
  std::vector<float> _pathAlong;  // [Units: m] arc length at each
  std::vector<glm::vec3> _stations, _surface, _normals;
  std::vector<DashPoint> _dashes;
  bool _lit = false;
  bool _built = false;
  int _guid = 0;
};

}  // namespace Utilities
