#include "game/scenery/WakeGenerator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"

namespace Skerry {

WakePoint WakeGenerator::CreateWakePoint(const glm::vec3& pos, float sign) const {
  return WakeTrail::CreateWakePoint(pos, sign, transform().right());
}

void WakeGenerator::onEnable() {
  if (!wakePrefab) return;
  _setUps.clear();
  _drawnFrom.assign(wakes.size(), UINT64_MAX);
  for (size_t i = 0; i < wakes.size(); ++i) _setUps.push_back(startRoutine(GenerateWake(i)));
}

engine::Routine WakeGenerator::GenerateWake(size_t wake) {
  for (int line = 0; line < 2; ++line) {
    WakeLine wakeLine;
    engine::SceneObject& o = WakeTrail::InstantiateLine(runtime(), wakePrefab);
    const engine::ObjectHandle handle(&o);
    _pending.push_back(handle);
    co_await engine::nextFrame();
    std::erase(_pending, handle);
    if (!handle) co_return;  // gone with the scene
    _lrs.push_back(handle);
    wakeLine.lineRenderer = o.getComponent<engine::render::LineRenderer>();
    wakes[wake].lines.push_back(std::move(wakeLine));
  }
  if (wake < _drawnFrom.size()) _drawnFrom[wake] = time().frameCount + 1;
}

void WakeGenerator::onPresent() {
  for (size_t i = 0; i < wakes.size(); ++i) {
    Wake& wake = wakes[i];
    // Still being set up, or set up only in this frame.
    if (wake.lines.size() != 2 || i >= _drawnFrom.size() || time().frameCount < _drawnFrom[i])
      continue;
    DoWake(-1.0f, wake, wake.lines[0]);
    DoWake(1.0f, wake, wake.lines[1]);
  }
}

void WakeGenerator::DoWake(float side, const Wake& wake, WakeLine& wakeLine) {
  const glm::vec3 emitter = WakeTrail::EmitterPoint(transform(), wake.origin, side);
  WakeTrail::Advance(wakeLine.points, emitter, side, transform().right(), genDistance, maxAge,
                     time().deltaTime);
  if (auto* line = wakeLine.lineRenderer.get())
    WakeTrail::WritePolyline(*line, emitter, wakeLine.points);
}

// Every line object goes at once, last first. The wakes forget their lines too, so that a
// generator enabled again sets up fresh ones instead of skipping every wake.
void WakeGenerator::onDisable() {
  // The routines stop before the lists are emptied; one resuming later would add a line to a wake
  // that has just been cleared.
  for (engine::RoutineHandle h : _setUps) stopRoutine(h);
  _setUps.clear();
  for (size_t i = _lrs.size(); i-- > 0;)
    if (engine::SceneObject* o = _lrs[i].get()) WakeTrail::DestroyLine(*o);
  _lrs.clear();
  for (const engine::ObjectHandle& h : _pending)
    if (engine::SceneObject* o = h.get()) WakeTrail::DestroyLine(*o);
  _pending.clear();
  for (Wake& wake : wakes) wake.lines.clear();
}

}  // namespace Skerry
