/*
 * Fills the caller's list with one world matrix per instance, in instance order, replacing its old
 * contents.
 */
#include "engine/render/InstancedMeshRenderer.h"

namespace engine::render {

void InstancedMeshRenderer::worldMatrices(std::vector<glm::mat4>& out) const {
  const glm::mat4& world = transform().localToWorld();
  out.clear();
  out.reserve(instances.size());
  for (const glm::mat4& m : instances) out.push_back(world * m);
}

}  // namespace engine::render
