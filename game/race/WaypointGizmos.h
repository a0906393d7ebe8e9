#pragma once
// Shows a WaypointGroup's editor drawing in the running game as debug lines (one line
// renderer per piece, on child objects of this one), refreshed every frame while shown so
// that waypoints added or moved appear at once. Hidden, it draws nothing and costs nothing.
#include <vector>

#include "engine/core/Component.h"
#include "game/race/WaypointGroup.h"

namespace engine::render {
class LineRenderer;
}

namespace Skerry {

class WaypointGizmos : public engine::Component {
 public:
  WaypointGroup* group = nullptr;  // scene value
  float width = 0.18f;             // [Units: m] [Limit: > 0] of every line
  float lift = 0.0f;               // [Units: m] drawn this much higher, over the wave crests
  // The drawing's solid sphere: an object with a sphere of radius 1 that is shown with the
  // lines, at the group's position and scaled to its NextWPradius (none: rings only).
  engine::SceneObject* solidSphere = nullptr;

  void setShown(bool shown);
  bool shown() const { return _shown; }
  void toggle() { setShown(!_shown); }
  // Pieces drawn in the last refresh.
  size_t lineCount() const { return _used; }

 protected:
  void onLateUpdate() override;

 private:
  void refresh();

  bool _shown = false;
  size_t _used = 0;
  std::vector<GizmoLine> _lines;
  std::vector<engine::render::LineRenderer*> _renderers;  // pool, on child objects
};

}  // namespace Skerry
