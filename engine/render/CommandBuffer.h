#pragma once
// Drawing commands recorded by render passes and run by the renderer in order: targets,
// clears, meshes (also instanced), the renderers of a tagged pass, full-screen blits,
// global shader values and named profiling scopes. Recording needs no GPU; headless runs
// resolve only the targets.
#include <cstdint>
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

// Which renderers a drawRenderers command takes.
struct RendererFilter {
  int minQueue = 0;  // render queues [minQueue, maxQueue] of the renderers' materials
  int maxQueue = 5000;
  uint32_t layerMask = ~0u;  // bit n set: renderers on objects of layer n
};
enum class RendererSort {
  SceneOrder,  // as the scene lists them
  BackToFront  // by render queue, then farthest from the camera first (blended objects)
};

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
struct DrawRenderers {
  std::string lightMode;
  RendererFilter filter;
  RendererSort sort;
};
struct BeginSample {
  std::string name;
};
struct EndSample {
  std::string name;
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
                 cmd::DrawMesh, cmd::DrawRenderers, cmd::Blit, cmd::SetGlobalFloat,
                 cmd::SetGlobalVector, cmd::SetGlobalTexture, cmd::BeginSample, cmd::EndSample>;

class CommandBuffer {
 public:
  std::string name;

  void getTemporaryTarget(RenderTargetId id, const RenderTargetDesc& desc);
  void releaseTemporaryTarget(RenderTargetId id);
  void setRenderTarget(RenderTargetId id);
  void clearRenderTarget(bool color, bool depth, const glm::vec4& value = glm::vec4(0.0f));
  void drawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                std::shared_ptr<Material> material, int pass = 0);
  // Every visible renderer (meshes, instanced meshes, lines, trails, particles) that the
  // camera's culling mask and `filter` take and whose material has a pass with this
  // LightMode tag, drawn with that pass.
  void drawRenderers(std::string lightMode, const RendererFilter& filter = {},
                     RendererSort sort = RendererSort::SceneOrder);
  // A named scope around the commands between the two calls (for profilers and GPU
  // debuggers; it changes nothing drawn).
  void beginSample(std::string name);
  void endSample(std::string name);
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
