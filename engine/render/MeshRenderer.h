#pragma once
// Draws a mesh with a material at its object's transform. The material is shared (several
// renderers point at it) until material() is called, which gives this renderer a copy of its
// own to change without touching the others.
#include <memory>

#include "engine/core/Component.h"

namespace engine::render {

class Material;
class Mesh;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy, made from the shared material on first use.
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }
  // What is drawn: the own copy if there is one, else the shared material (may be null).
  const std::shared_ptr<Material>& activeMaterial() const { return own_ ? own_ : shared_; }

  bool visible = true;  // off: kept in the scene, not drawn

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
};

}  // namespace engine::render
