/*
 * Exchanges one point a frame with the wave sampler under the object's instance id, and drops that
 * key when the object is destroyed.
 */
#include "game/water/Floater.h"

#include <glm/gtx/quaternion.hpp>

#include "game/water/GerstnerWavesJobs.h"

namespace Skerry {

using WaterSystem::GerstnerWavesJobs;

void Floater::onStart() {
  _rest = transform().rotation();
}

void Floater::onLateUpdate() {
  const int32_t id = object().instanceId();
  glm::vec3 p = transform().position();
  GerstnerWavesJobs::UpdateSamplePoints({&p, 1}, id, GerstnerWavesJobs::Surface::Drawn);
  glm::vec3 surface, normal;
  if (!GerstnerWavesJobs::GetData(id, {&surface, 1}, {&normal, 1})) return;
  p.y = surface.y - draft;
  transform().setPosition(p);
  // With rocking at 0.6, water leaning 10 degrees tilts the object by 6.
  const glm::quat tilt = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    glm::rotation(glm::vec3(0, 1, 0), normal), rocking);
  // Built on the starting rotation, not the current one, so tilts do not pile up from frame to
  // frame.
  transform().setRotation(tilt * _rest);
}

void Floater::onDestroy() {
  // Kept while disabled, so that enabled again it floats from its first frame.
  GerstnerWavesJobs::RemoveSamplePoints(object().instanceId());
}

}  // namespace Skerry
