#include "game/scenery/MeshInstanceRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/InstancedMeshRenderer.h"

namespace Utilities {

void MeshInstanceRenderer::onStart() {
  _instanceCount = static_cast<int32_t>(object().childCount());
  _meshTransforms.resize(static_cast<size_t>(_instanceCount));
  _matrix4s.resize(static_cast<size_t>(_instanceCount));
  for (size_t i = 0; i < _meshTransforms.size(); ++i) _meshTransforms[i] = object().child(i);
  TakePlacements();
  _draw = getComponent<engine::render::InstancedMeshRenderer>();
  if (!_draw) _draw = &object().addComponent<engine::render::InstancedMeshRenderer>();
  _draw->mesh = renderMesh;
  _draw->material = materials.empty() ? nullptr : materials.front();
  _draw->instances.resize(_matrix4s.size());
  Draw();
}

void MeshInstanceRenderer::onPresent() {
  if (isMoving) TakePlacements();
  Draw();
}

void MeshInstanceRenderer::TakePlacements() {
  for (size_t i = 0; i < _meshTransforms.size(); ++i) {
    const engine::SceneObject* o = _meshTransforms[i].get();
    if (!o) continue;  // a placeholder that went keeps its last placement
    const engine::Transform& t = o->transform();
    _matrix4s[i] = glm::translate(glm::mat4(1.0f), t.position()) * glm::toMat4(t.rotation()) *
                   glm::scale(glm::mat4(1.0f), t.localScale());
  }
  _drawnFrom = glm::mat4(0.0f);  // the instances must follow
}

// The instanced renderer's matrices are relative to this object: they are set again only when
// the placements or this object moved.
void MeshInstanceRenderer::Draw() {
  if (!_draw) return;
  const glm::mat4& world = transform().localToWorld();
  if (world == _drawnFrom) return;
  _drawnFrom = world;
  const glm::mat4 toLocal = glm::inverse(world);
  for (size_t i = 0; i < _matrix4s.size(); ++i) _draw->instances[i] = toLocal * _matrix4s[i];
}

}  // namespace Utilities
