#pragma once
// Draws one mesh many times in a single instanced draw, once for each child of its object: the
// children are placeholders (their own renderers, if any, are left alone) taken once, before
// the first frame. An instance takes its child's world position and rotation and its local
// scale. With isMoving the placements are taken again every frame.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {
class InstancedMeshRenderer;
class Material;
class Mesh;
}  // namespace engine::render

namespace Utilities {

class MeshInstanceRenderer : public engine::Component {
 public:
  bool isMoving = false;
  std::vector<std::shared_ptr<engine::render::Material>> materials;  // the first is used
  std::shared_ptr<engine::render::Mesh> renderMesh;

  const std::vector<glm::mat4>& matrices() const { return _matrix4s; }
  int instanceCount() const { return _instanceCount; }

 protected:
  void onStart() override;
  void onPresent() override;

 private:
  void TakePlacements();
  void Draw();

  std::vector<engine::ObjectHandle> _meshTransforms;
  std::vector<glm::mat4> _matrix4s;  // world space
  int32_t _instanceCount = 0;
  // The engine's instanced renderer on this object draws the instances, relative to it.
  engine::render::InstancedMeshRenderer* _draw = nullptr;
  glm::mat4 _drawnFrom{0.0f};  // this object's placement the instances were last set for
};

}  // namespace Utilities
