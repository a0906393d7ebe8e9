/*
 * Draws a waypoint group's gizmo lines with a pool of line renderers. While shown, each late
 * update collects the lines afresh, so changes in the group appear in the same pass.
 */
#include "game/race/WaypointGizmos.h"

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"

namespace Skerry {

void WaypointGizmos::setShown(bool shown) {
  _shown = shown;
  if (_shown) {
    refresh();
    return;
  }
  // Renderers are only deactivated and stay in the pool for the next showing.
  for (engine::render::LineRenderer* r : _renderers) r->object().setActive(false);
  if (solidSphere) solidSphere->setActive(false);
  _used = 0;
}

void WaypointGizmos::onLateUpdate() {
  if (_shown) refresh();
}

void WaypointGizmos::refresh() {
  _lines.clear();
  if (group) group->DrawGizmos(_lines);
  // The pool grows to the largest line count so far and never shrinks; after 5 lines, a refresh
  // with 3 leaves two renderers inactive.
  while (_renderers.size() < _lines.size()) {
    auto& o = runtime().createObject("GizmoLine", &object());
    auto& line = o.addComponent<engine::render::LineRenderer>();
    line.style.alignment = engine::render::LineAlignment::View;
    _renderers.push_back(&line);
  }
  for (size_t i = 0; i < _renderers.size(); ++i) {
    engine::render::LineRenderer& line = *_renderers[i];
    const bool used = i < _lines.size();
    line.object().setActive(used);
    if (!used) continue;
    line.points = _lines[i].points;
    // The points were set anew just above, so the lift does not add up from frame to frame.
    for (glm::vec3& p : line.points) p.y += lift;
    line.loop = _lines[i].closed;
    line.setColor(_lines[i].colour);
    line.setWidth(width);
  }
  _used = _lines.size();
  if (solidSphere && group) {
    solidSphere->setActive(true);
    solidSphere->transform().setPosition(group->transform().position() +
                                         glm::vec3(0.0f, lift, 0.0f));
    solidSphere->transform().setLocalScale(glm::vec3(group->NextWPradius));
  }
}

}  // namespace Skerry
