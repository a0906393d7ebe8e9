#include "game/scenery/BoatWakeGenerator.h"

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"

namespace Skerry::Boat {

WakePoint WakeGenerator::CreateWakePoint(const glm::vec3& pos, float sign) const {
  return WakeTrail::CreateWakePoint(pos, sign, transform().right());
}

void WakeGenerator::onEnable() {
  if (!_wakePrefab) return;
  for (Wake& wake : _wakes)
    for (int line = 0; line < 2; ++line) {
      WakeLine wakeLine;
      engine::SceneObject& o = WakeTrail::InstantiateLine(runtime(), _wakePrefab);
      _lrs.emplace_back(&o);
      wakeLine._lineRenderer = o.getComponent<engine::render::LineRenderer>();
      wake.lines.push_back(std::move(wakeLine));
    }
}

void WakeGenerator::onPresent() {
  const float dt = time().deltaTime;
  const glm::vec3 right = transform().right();
  // Every wake, both of its lines: set up in pairs, a wake never holds more than two.
  for (Wake& wake : _wakes) {
    for (size_t i = 0; i < wake.lines.size() && i < 2; ++i) {
      const float side = i == 0 ? -1.0f : 1.0f;
      WakeLine& wakeLine = wake.lines[i];
      const glm::vec3 emitter = WakeTrail::EmitterPoint(transform(), wake.origin, side);
      WakeTrail::Advance(wakeLine.points, emitter, side, right, _genDistance, _maxAge, dt);
      if (auto* line = wakeLine._lineRenderer.get())
        WakeTrail::WritePolyline(*line, emitter, wakeLine.points);
    }
  }
}

// Every line object goes at once, last first, and the wakes forget them: a generator enabled
// again draws on fresh lines, never on destroyed ones.
void WakeGenerator::onDisable() {
  for (size_t i = _lrs.size(); i-- > 0;)
    if (engine::SceneObject* o = _lrs[i].get()) WakeTrail::DestroyLine(*o);
  _lrs.clear();
  for (Wake& wake : _wakes) wake.lines.clear();
}

}  // namespace Skerry::Boat
