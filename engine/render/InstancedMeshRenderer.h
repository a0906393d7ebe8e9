#pragma once
// Many copies of one mesh with one material, drawn in a single instanced call: buoys, rocks,
// palm leaves. Instance matrices are relative to this object's transform.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {

class Material;
class Mesh;

class InstancedMeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  std::vector<glm::mat4> instances;  // local to this object
  bool visible = true;

  // World matrices of every instance (this object's transform applied).
  void worldMatrices(std::vector<glm::mat4>& out) const;
};

}  // namespace engine::render
