#pragma once
// Private to engine/render: the renderer's stages and command buffers on OpenGL 3.3 core.
// A camera draws into an off-screen colour+depth target that post-processing brings to the
// screen, where the overlays then draw; with nothing to post-process, a camera the size of
// the screen draws into the window directly (when the window has the same depth precision
// and no multisampling, so that the pixels are the same).
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlOverlay.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/render/gl/GlResources.h"

namespace engine::render {

class Material;
class Mesh;
struct RenderState;
struct RendererFilter;
enum class BlendMode;

class GlBackend : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;

  void beginFrame(const FrameInputs& frame) override;
  void beginCamera(const CameraContext& context, bool offscreen, bool depthTexture) override;
  void drawStage(RenderStage stage, const CameraContext& context,
                 const PostProcessSettings& post) override;
  void execute(const CommandBuffer& commands, const CameraContext& context) override;
  void endCamera(const CameraContext& context) override;
  bool readScreen(int width, int height, std::vector<uint8_t>& rgba) override;
  void drawOverlay(const OverlayBatch& batch, int width, int height) override {
    overlay_.draw(batch, width, height);
  }
  void release() override;
  int drawCalls() const override { return drawCalls_; }
  int64_t triangles() const override { return triangles_; }

 private:
  // The rows as GL reads them (bottom up), kept between reads: a video reads every frame, and
  // a fresh buffer of a whole picture would be new pages to fault in each time.
  std::vector<uint8_t> readRows_;
  struct CameraUniforms {
    glm::mat4 view, projection, viewProjection, inverseViewProjection;
    glm::vec3 position;
    glm::vec2 screen;
  };

  // Whether the current camera's culling mask takes the renderer's layer.
  bool culledIn(const Component& renderer) const {
    return (cullingMask_ >> (uint32_t(renderer.object().layer()) & 31u)) & 1u;
  }
  // Whether the renderer's mesh may show in the camera's view. One wholly outside draws no
  // pixel, but its vertices would still be shaded (under software GL on the calling thread).
  bool inView(const MeshRenderer& renderer) const;
  void bindTarget(RenderTargetId id);
  // Whether the window's framebuffer draws what the camera target would: 8-bit colour,
  // 24-bit depth, one sample.
  bool screenMatchesTarget();
  // The pass's state; blend factors from the material where the state says so.
  void applyState(const RenderState& state, const Material& material);
  void applyBlend(BlendMode blend);
  void applyRaster(const RenderState& state);
  // Binds the program, the engine's uniforms and the material's (or global) values.
  const GlProgram* useMaterial(const Material& material, int pass, bool instanced);
  // Once per program and camera stamp (see GlProgram::engineStamp).
  void setEngineUniforms(const GlProgram& program);
  void setAfterPost();
  void drawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& matrix, const Material& m,
                int pass);
  void drawInstanced(const std::shared_ptr<Mesh>& mesh, const std::vector<glm::mat4>& matrices,
                     const Material& m, int pass);
  void drawDynamic(const Material& m, int pass);
  // The renderer's world matrices into matrices_, less the copies the camera cannot see.
  void visibleInstances(const InstancedMeshRenderer& r);
  void drawOpaques(const CameraContext& context);
  void drawSky();
  void drawTransparents(const CameraContext& context);
  // The renderers the filter takes whose material has the LightMode pass, in scene order or
  // by queue and then back to front. The transparent stage takes lines, trails and
  // particles of any queue.
  void drawRenderers(const std::string& lightMode, const RendererFilter& filter,
                     bool backToFront, bool transparentStage);
  // The camera's depth (its target's or the window's) into depthCopy_, bound as
  // "_CameraDepthTexture".
  void copyDepth();
  void postProcess(const CameraContext& context, const PostProcessSettings& post);
  void fullscreen(const GlProgram& program);
  GlTarget& temporary(RenderTargetId id, const RenderTargetDesc& desc);
  void releaseTemporary(RenderTargetId id);
  GLuint targetTexture(RenderTargetId id) const;

  GlPrograms programs_;
  GlOverlay overlay_;
  GlResources resources_;
  FrameInputs frame_{};
  CameraUniforms camera_{};
  Frustum frustum_{};  // the camera's, for renderers wholly outside it
  uint32_t cullingMask_ = ~0u;
  GlTarget cameraTarget_;
  GlTarget* current_ = &cameraTarget_;  // this camera's target: cameraTarget_ or an output
  RenderTargetId output_ = kCameraTarget;
  std::unordered_map<RenderTargetId, GlTarget> outputs_;  // mirrored views, kept across frames
  std::unordered_map<PropertyId, GLuint> frameTextures_;  // outputs drawn this frame, by name
  GlTarget depthCopy_;  // depth texture only
  bool depthCopyStencil_ = false;  // depthCopy_ is depth and stencil (a copy of the window's)
  bool depthWanted_ = false;
  bool screenStencil_ = false;  // the window's depth buffer has 8 stencil bits
  int screenDepthCopy_ = -1;    // the window's depth copies into a texture: -1 not tried yet
  bool afterPost_ = false;  // the camera target now means the screen
  uint64_t engineStamp_ = 0;  // new per camera and once the target means the screen
  bool direct_ = false;     // this camera draws straight into the window
  int screenMatches_ = -1;  // screenMatchesTarget(), asked once
  std::unordered_map<RenderTargetId, GlTarget> temporaries_;
  struct FreeTarget {
    GlTarget target;
    bool usedLastFrame;
  };
  std::vector<FreeTarget> freeTargets_;
  std::unordered_map<PropertyId, glm::vec4> passVectors_;
  std::unordered_map<PropertyId, RenderTargetId> passTextures_;
  std::shared_ptr<Material> linesMaterial_, particlesMaterial_, skyMaterial_, defaultMaterial_;
  GLuint blitSource_ = 0;  // while blitting: what _MainTex reads, whatever the material says
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<glm::mat4> matrices_;
  int drawCalls_ = 0;
  int64_t triangles_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool released_ = false;
};

}  // namespace engine::render
