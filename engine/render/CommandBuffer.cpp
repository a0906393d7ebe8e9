/*
 * Records rendering work as a list: each call appends one command value to commands_ and carries
 * nothing out itself. The list keeps the order of the calls, so a target, clear or global value
 * has to be recorded ahead of the draws that depend on it.
 */
#include "engine/render/CommandBuffer.h"

namespace engine::render {

void CommandBuffer::getTemporaryTarget(RenderTargetId id, const RenderTargetDesc& desc) {
  commands_.push_back(cmd::GetTemporaryTarget{id, desc});
}
// The id is not checked against earlier getTemporaryTarget calls; pairing the two is up to the
// caller.
void CommandBuffer::releaseTemporaryTarget(RenderTargetId id) {
  commands_.push_back(cmd::ReleaseTemporaryTarget{id});
}
void CommandBuffer::setRenderTarget(RenderTargetId id) {
  commands_.push_back(cmd::SetTarget{id});
}
void CommandBuffer::clearRenderTarget(bool color, bool depth, const glm::vec4& value) {
  commands_.push_back(cmd::Clear{color, depth, value});
}
void CommandBuffer::drawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                             std::shared_ptr<Material> material, int pass) {
  // Mesh and material arrive by value and are moved on, so a caller that passes its own pointer
  // keeps it.
  commands_.push_back(cmd::DrawMesh{std::move(mesh), matrix, std::move(material), pass});
}
void CommandBuffer::drawRenderers(std::string lightMode, const RendererFilter& filter,
                                  RendererSort sort) {
  commands_.push_back(cmd::DrawRenderers{std::move(lightMode), filter, sort});
}
void CommandBuffer::beginSample(std::string name) {
  commands_.push_back(cmd::BeginSample{std::move(name)});
}
// Takes the name again because no stack of open samples is kept here.
void CommandBuffer::endSample(std::string name) {
  commands_.push_back(cmd::EndSample{std::move(name)});
}
void CommandBuffer::blit(RenderTargetId source, RenderTargetId destination,
                         std::shared_ptr<Material> material, int pass) {
  commands_.push_back(cmd::Blit{source, destination, std::move(material), pass});
}
void CommandBuffer::setGlobalFloat(PropertyId id, float value) {
  commands_.push_back(cmd::SetGlobalFloat{id, value});
}
void CommandBuffer::setGlobalVector(PropertyId id, const glm::vec4& value) {
  commands_.push_back(cmd::SetGlobalVector{id, value});
}
// Takes a render target's id, not a texture, so a target can be named before any command that
// fills it has run.
void CommandBuffer::setGlobalTexture(PropertyId id, RenderTargetId target) {
  commands_.push_back(cmd::SetGlobalTexture{id, target});
}

}  // namespace engine::render
