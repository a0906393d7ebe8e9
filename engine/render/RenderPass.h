#pragma once
// A pass a render feature puts into a camera's frame. Passes run ordered by their event;
// a pass runs before the built-in stage of its own event, and passes of equal event run in
// the order they were enqueued.
#include <string>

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
constexpr int AfterRendering = 1000;  // overlays (HUD) run here, last
}  // namespace RenderPassEvent

class RenderPass {
 public:
  RenderPass(std::string name, int event) : name_(std::move(name)), event_(event) {}
  virtual ~RenderPass() = default;

  const std::string& name() const { return name_; }
  int event() const { return event_; }
  void setEvent(int event) { event_ = event; }

  // Records the pass's commands for one camera.
  virtual void execute(const CameraContext& context, CommandBuffer& commands) = 0;

 private:
  std::string name_;
  int event_;
};

}  // namespace engine::render
