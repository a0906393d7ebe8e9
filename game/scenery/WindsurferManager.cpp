/*
 * Moves each surfer's height a little per frame toward the sampled wave height. A frame first
 * hands over last frame's positions as sample points, then fetches heights, then stores the new
 * positions for the next request.
 */
#include "game/scenery/WindsurferManager.h"

#include "engine/core/Time.h"
#include "game/water/GerstnerWavesJobs.h"

namespace Skerry {

void WindsurferManager::onStart() {
  _guid = object().instanceId();
  // The arrays are sized once here and indexed by surfer, so `surfers` must not grow afterwards.
  const size_t n = surfers.size();
  _heights.assign(n, glm::vec3(0.0f));
  _normals.assign(n, glm::vec3(0.0f, 1.0f, 0.0f));
  _smoothPositions.resize(n);
  for (size_t i = 0; i < n; ++i)
    _smoothPositions[i] = surfers[i] ? surfers[i]->transform().position() : glm::vec3(0.0f);
  _points.assign(n, glm::vec3(0.0f));
}

void WindsurferManager::onPresent() {
  if (_released || _points.empty()) return;
  using WaterSystem::GerstnerWavesJobs;
  GerstnerWavesJobs::UpdateSamplePoints(_points, _guid, GerstnerWavesJobs::Surface::Drawn);
  // Without an answer (the first frame, or no sea) the surfers keep their height.
  const bool answered = GerstnerWavesJobs::GetData(_guid, _heights, _normals);
  const float dt = time().deltaTime;
  for (size_t i = 0; i < surfers.size(); ++i) {
    engine::SceneObject* o = surfers[i].get();
    if (!o) continue;
    engine::Transform& surfer = o->transform();
    glm::vec3& p = _smoothPositions[i];
    p = surfer.position();
    _points[i] = p;  // read by the sampler in the next frame
    if (!answered) continue;
    // With dt = 0.02 s a surfer rises 0.02 m or sinks 0.005 m; at exactly the wave height it
    // sinks.
    p.y += _heights[i].y > p.y ? kClimbRate * dt : -kSinkRate * dt;
    surfer.setPosition(p);
  }
}

void WindsurferManager::onDisable() {
  _points.clear();
  _points.shrink_to_fit();
  _released = true;
}

}  // namespace Skerry
