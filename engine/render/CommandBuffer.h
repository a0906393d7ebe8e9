#pragma once
// Drawing commands recorded by render passes and run by the renderer in order: targets,
// clears, meshes (also instanced), the renderers of a tagged pass, full-screen blits and
// global shader values. Recording needs no GPU; headless runs resolve only the targets.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PropertyId.h"
#include "engine/render/RenderTarget.h"

namespace engine::render {

class Material;
class Mesh;

namespace cmd {
struct GetTemporaryTarget {
  RenderTargetId id;
  RenderTargetDesc desc;
};
struct ReleaseTemporaryTarget {
  RenderTargetId id;
};
struct SetTarget {
  RenderTargetId id;
};
struct Clear {
  bool color;
  bool depth;
  glm::vec4 value;
};
struct DrawMesh {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 matrix;
  std::shared_ptr<Material> material;
  int pass;
};
struct DrawMeshInstanced {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  int pass;
  std::vector<glm::mat4> matrices;
};
struct DrawRenderers {
  std::string lightMode;
  int minQueue;
  int maxQueue;
};
struct Blit {
  RenderTargetId source;
  RenderTargetId destination;
  std::shared_ptr<Material> material;  // nullptr: a plain copy
  int pass;
};
struct SetGlobalFloat {
  PropertyId id;
  float value;
};
struct SetGlobalVector {
  PropertyId id;
  glm::vec4 value;
};
struct SetGlobalTexture {
  PropertyId id;
  RenderTargetId target;
};
}  // namespace cmd

using Command =
    std::variant<cmd::GetTemporaryTarget, cmd::ReleaseTemporaryTarget, cmd::SetTarget, cmd::Clear,
                 cmd::DrawMesh, cmd::DrawMeshInstanced, cmd::DrawRenderers, cmd::Blit,
                 cmd::SetGlobalFloat, cmd::SetGlobalVector, cmd::SetGlobalTexture>;

class CommandBuffer {
 public:
  std::string name;

  void getTemporaryTarget(RenderTargetId id, const RenderTargetDesc& desc);
  void releaseTemporaryTarget(RenderTargetId id);
  void setRenderTarget(RenderTargetId id);
  void clearRenderTarget(bool color, bool depth, const glm::vec4& value = glm::vec4(0.0f));
  void drawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                std::shared_ptr<Material> material, int pass = 0);
  void drawMeshInstanced(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         std::vector<glm::mat4> matrices, int pass = 0);
  // Every visible mesh renderer whose material has a pass with this LightMode tag, drawn
  // with that pass; only materials with a render queue in [minQueue, maxQueue].
  void drawRenderers(std::string lightMode, int minQueue = 0, int maxQueue = 5000);
  void blit(RenderTargetId source, RenderTargetId destination,
            std::shared_ptr<Material> material = nullptr, int pass = 0);
  void setGlobalFloat(PropertyId id, float value);
  void setGlobalVector(PropertyId id, const glm::vec4& value);
  void setGlobalTexture(PropertyId id, RenderTargetId target);

  const std::vector<Command>& commands() const { return commands_; }
  void clear() { commands_.clear(); }

 private:
  std::vector<Command> commands_;
};

}  // namespace engine::render
