#pragma once
// A pass a render feature puts into a camera's frame. Passes run ordered by their event;
// a pass runs before the built-in stage of its own event, and passes of equal event run in
// the order they were enqueued.
//
// Per camera the renderer calls setup() of every pass of the frame before the first step,
// execute() at the pass's event (into the target setup() configured, cleared as asked, or
// else the camera's target) and cleanup() after the last step.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"

namespace engine::render {

class CommandBuffer;
struct CameraContext;

namespace RenderPassEvent {
constexpr int BeforeRendering = 0;
constexpr int BeforeRenderingOpaques = 250;  // the opaque stage runs here
constexpr int AfterRenderingOpaques = 300;
constexpr int BeforeRenderingSky = 350;  // the sky stage runs here
constexpr int AfterRenderingSky = 400;
constexpr int BeforeRenderingTransparents = 450;  // transparents, lines, trails, particles
constexpr int AfterRenderingTransparents = 500;
constexpr int BeforeRenderingPostProcessing = 550;  // post-processing runs here
constexpr int AfterRenderingPostProcessing = 600;
constexpr int AfterRendering = 1000;            // overlays (HUD) run here, last
constexpr int Default = AfterRenderingOpaques;  // a new pass's event unless it names one
}  // namespace RenderPassEvent

class RenderPass {
 public:
  explicit RenderPass(std::string name, int event = RenderPassEvent::Default)
      : name_(std::move(name)), event_(event) {}
  virtual ~RenderPass() = default;

  const std::string& name() const { return name_; }
  int event() const { return event_; }
  void setEvent(int event) { event_ = event; }

  // Records the pass's commands for one camera.
  virtual void execute(const CameraContext& context, CommandBuffer& commands) = 0;
  // Before the camera's first step: allocate targets, configure this pass's target.
  virtual void setup(const CameraContext&, CommandBuffer&) {}
  // After the camera's last step: release what setup() allocated.
  virtual void cleanup(const CameraContext&, CommandBuffer&) {}

  // From setup(): execute() draws into `target`, cleared first as configureClear() says.
  void configureTarget(RenderTargetId target) { target_ = target; }
  void configureClear(bool color, bool depth, const glm::vec4& value = glm::vec4(0.0f)) {
    clearColor_ = color;
    clearDepth_ = depth;
    clearValue_ = value;
  }
  RenderTargetId target() const { return target_; }
  bool clearsColor() const { return clearColor_; }
  bool clearsDepth() const { return clearDepth_; }
  const glm::vec4& clearValue() const { return clearValue_; }
  // The renderer, before setup(): back to the camera's target, nothing cleared.
  void resetConfiguration() {
    target_ = kCameraTarget;
    clearColor_ = clearDepth_ = false;
  }

  // A pass that samples "_CameraDepthTexture": its camera keeps a copy of the depth after
  // the opaque stage.
  bool readsCameraDepth() const { return readsDepth_; }
  void setReadsCameraDepth(bool reads) { readsDepth_ = reads; }
  // Whether the pass reads the camera's colour target (a blit from it, say), which then
  // cannot be the window itself. On unless a pass says otherwise: one that only draws into
  // targets of its own lets a camera draw straight into the window.
  bool readsCameraTarget() const { return readsTarget_; }
  void setReadsCameraTarget(bool reads) { readsTarget_ = reads; }

 private:
  std::string name_;
  int event_;
  RenderTargetId target_ = kCameraTarget;
  bool clearColor_ = false;
  bool clearDepth_ = false;
  glm::vec4 clearValue_{0.0f};
  bool readsDepth_ = false;
  bool readsTarget_ = true;
};

}  // namespace engine::render
