#pragma once
// Private to engine/render: what the renderer asks of the GPU. One implementation, on OpenGL
// 3.3 core (gl/GlBackend); no GL type appears here.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Overlay.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessQuality.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

class CommandBuffer;
class InstancedMeshRenderer;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Texture;
class TrailRenderer;

struct GlobalValues {
  std::unordered_map<PropertyId, glm::vec4> vectors;  // floats in x
  std::unordered_map<PropertyId, std::shared_ptr<Texture>> textures;
};

// What one frame draws, gathered once and shared by every camera.
struct SceneLists {
  std::vector<MeshRenderer*> meshes;
  std::vector<InstancedMeshRenderer*> instanced;
  std::vector<LineRenderer*> lines;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleSystem*> particles;
};

struct FrameInputs {
  const RenderSettings* settings;
  glm::vec3 towardSun;
  glm::vec3 sunColor;  // colour times intensity
  float time;
  const GlobalValues* globals;
  const SceneLists* scene;
  int drawableWidth;
  int drawableHeight;
  PostProcessQuality postQuality;  // the quality level's row
};

// Also the surface the overlays (the UI) draw on, after the main camera's last stage.
class RenderBackend : public OverlaySurface {
 public:
  ~RenderBackend() override = default;
  virtual void beginFrame(const FrameInputs& frame) = 0;
  // `offscreen`: the frame must go through the camera's own target (post-processing or a
  // pass reads it). Otherwise a camera the size of the screen may draw straight into it.
  // `depthTexture`: a pass reads "_CameraDepthTexture" after the opaque stage (copied from
  // the camera's target or, drawing straight into it, from the window). A context
  // with an output other than kCameraTarget draws into that persistent target instead,
  // which the later cameras of the frame read by its name.
  virtual void beginCamera(const CameraContext& context, bool offscreen, bool depthTexture) = 0;
  virtual void drawStage(RenderStage stage, const CameraContext& context,
                         const PostProcessSettings& post) = 0;
  virtual void execute(const CommandBuffer& commands, const CameraContext& context) = 0;
  virtual void endCamera(const CameraContext& context) = 0;
  // The screen as it is now (RGBA8, rows top to bottom).
  virtual bool readScreen(int width, int height, std::vector<uint8_t>& rgba) = 0;
  virtual void release() = 0;
  virtual int drawCalls() const = 0;
  virtual int64_t triangles() const = 0;
};

// Checks the current context and makes the GL backend; nullptr and a reason otherwise.
std::unique_ptr<RenderBackend> createGlBackend(std::string* error);

}  // namespace engine::render
