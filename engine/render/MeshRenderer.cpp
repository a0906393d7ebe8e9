/*
 * Holds a shared material and, once material() has been called, a private copy that takes
 * precedence.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"

namespace engine::render {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), shared_(std::move(material)) {}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  // A kept copy would still win in activeMaterial() and hide the new material.
  own_.reset();
}

Material& MeshRenderer::material() {
  if (!own_)
    own_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>("Lit");
  return *own_;
}

}  // namespace engine::render
