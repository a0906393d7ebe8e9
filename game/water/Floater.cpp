#include "game/water/Floater.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/SeaSurface.h"

#include <glm/gtx/quaternion.hpp>

namespace Skerry {

void Floater::onStart() {
  _rest = transform().rotation();
}

void Floater::onLateUpdate() {
  const auto* sea = runtime().findComponent<engine::render::SeaSurface>();
  if (!sea) return;  // no sea: it stays at rest
  const float t = static_cast<float>(time().time);
  glm::vec3 p = transform().position();
  const float h = sea->heightAt(p.x, p.z, t);
  p.y = h - draft;
  transform().setPosition(p);
  // Tilt with the local slope, sampled a metre either way.
  const float dx = sea->heightAt(p.x + 1.0f, p.z, t) - sea->heightAt(p.x - 1.0f, p.z, t);
  const float dz = sea->heightAt(p.x, p.z + 1.0f, t) - sea->heightAt(p.x, p.z - 1.0f, t);
  const glm::vec3 normal =
      glm::normalize(glm::vec3(-dx * 0.5f * rocking, 1.0f, -dz * 0.5f * rocking));
  const glm::quat tilt = glm::rotation(glm::vec3(0, 1, 0), normal);
  transform().setRotation(tilt * _rest);
}

}  // namespace Skerry
