/*
 * Stateless steps shared by wake lines; the caller owns the points and passes them in. Each frame
 * the emitter is computed first, Advance then updates the points around it, and WritePolyline
 * copies both into the renderer. Points stay ordered newest first, which both the spacing test and
 * the drawn line rely on.
 */
#include "game/scenery/WakeTrail.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"

namespace Skerry {

glm::vec3 WakeTrail::EmitterPoint(const engine::Transform& craft, const glm::vec3& origin,
                                  float side) {
  // The mirroring happens in craft space, before the transform, so the two emitters stay on
  // opposite sides whatever the craft's heading.
  const glm::vec3 p = craft.transformPoint({origin.x * side, origin.y, origin.z});
  return {p.x, 0.0f, p.z};
}

WakePoint WakeTrail::CreateWakePoint(const glm::vec3& pos, float sign, const glm::vec3& right) {
  return {pos, glm::vec3(right.x * sign, 0.0f, right.z * sign), 0.0f};
}

void WakeTrail::Advance(std::vector<WakePoint>& points, const glm::vec3& emitter, float sign,
                        const glm::vec3& right, float genDistance, float maxAge, float dt) {
  // The empty test comes first because front() on an empty vector is undefined. At most one point
  // is added per call, however far the emitter has moved.
  if (points.empty() || glm::distance(points.front().pos, emitter) > genDistance)
    points.insert(points.begin(), CreateWakePoint(emitter, sign, right));
  // Walking backwards lets erase shift only points already handled, so none is skipped. A point
  // added above is also moved in this pass: with dt 0.02 and a `dir` of length 1 it drifts 0.06 m.
  for (size_t i = points.size(); i-- > 0;) {
    WakePoint& p = points[i];
    if (p.age > maxAge) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p.age += dt;
    p.pos += p.dir * (kDriftSpeed * dt);
  }
}

void WakeTrail::WritePolyline(engine::render::LineRenderer& line, const glm::vec3& emitter,
                              const std::vector<WakePoint>& points) {
  // One slot more than the points, for the emitter, which keeps the line attached to the craft
  // between drops.
  line.points.resize(points.size() + 1);
  line.points[0] = emitter;
  for (size_t k = 0; k < points.size(); ++k) line.points[k + 1] = points[k].pos;
}

engine::SceneObject& WakeTrail::InstantiateLine(engine::Runtime& runtime,
                                                const ObjectTemplate& wakeTemplate) {
  engine::SceneObject& o = wakeTemplate(runtime);
  o.transform().setPositionAndRotation(glm::vec3(0.0f), engine::math::fromEuler(90.0f, 0.0f, 0.0f));
  if (auto* line = o.getComponent<engine::render::LineRenderer>())
    line->points.reserve(kReservedPoints + 1);
  return o;
}

void WakeTrail::DestroyLine(engine::SceneObject& object) {
  object.setActive(false);
  object.runtime().destroy(object);
}

}  // namespace Skerry
