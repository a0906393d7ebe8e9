#pragma once
// The rendering service (FramePhase::Render). For every enabled camera in increasing depth
// (the main camera last): size it to the drawable, draw its mirrored view if the scene has a
// PlanarReflection, tell the before-camera listeners, and run its pipeline: the render
// features' passes and the built-in stages by event, ending with post-processing (the
// post-processing volumes, weighted) and, for the main camera, the overlays (the HUD). Headless (no GPU attached) the pipeline still runs: passes record
// their commands and temporary targets are sized, but nothing is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameOrder.h"
#include "engine/render/Overlay.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace engine::render {

class CommandBuffer;
class RenderBackend;
class Texture;

struct FrameStats {
  int cameras = 0;
  int drawCalls = 0;
  int64_t triangles = 0;
};

class Renderer : public RuntimeSystem {
 public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The runtime's renderer, or nullptr.
  static Renderer* find(Runtime& runtime);

  // Draws from now on with the OpenGL 3.3 context current on this thread; false with a
  // one-line reason when the context is missing or older.
  bool attachGpu(std::string* error = nullptr);
  // Frees the GL objects; call with the context still current, before it goes away.
  void releaseGpu();
  bool hasGpu() const { return backend_ != nullptr; }

  // The size of the window's drawable in pixels (high-DPI aware); cameras take it.
  void setDrawableSize(int width, int height);
  glm::ivec2 drawableSize() const { return drawable_; }

  RenderSettings& settings() { return settings_; }
  RenderPipeline& pipeline() { return pipeline_; }

  using ListenerId = int;
  ListenerId addBeforeCameraListener(std::function<void(Camera&)> listener);
  ListenerId addOverlay(std::function<void(const OverlayContext&)> overlay);
  void removeListener(ListenerId id);

  // Values every shader can read by uniform name unless its material sets the same property.
  void setGlobalFloat(PropertyId id, float value);
  void setGlobalVector(PropertyId id, const glm::vec4& value);
  void setGlobalTexture(PropertyId id, std::shared_ptr<Texture> texture);
  // What was set, for a pass that works on the CPU from the same data; null or `fallback`
  // when nothing was.
  std::shared_ptr<Texture> globalTexture(PropertyId id) const;
  glm::vec4 globalVector(PropertyId id, const glm::vec4& fallback = glm::vec4(0.0f)) const;

  // Saves the first frame rendered at game time >= `atSeconds` (after the overlays) as a
  // PNG. captureDone() turns true once it was attempted; captureSucceeded() tells how it went.
  void captureAt(std::string path, double atSeconds);
  void captureNextFrame(std::string path) { captureAt(std::move(path), 0.0); }
  bool captureDone() const { return captureDone_; }
  bool captureSucceeded() const { return captureOk_; }
  const std::string& captureError() const { return captureError_; }
  // Reads the last rendered frame back (RGBA8, rows top to bottom); false headless.
  bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  // The steps the main camera ran last frame, by name, in order.
  const std::vector<std::string>& lastFrameSteps() const { return lastSteps_; }
  // The same for the last mirrored view (a PlanarReflection) drawn last frame; empty if none.
  const std::vector<std::string>& lastMirrorSteps() const { return lastMirrorSteps_; }
  // Every temporary target asked for during the last frame, in order.
  const std::vector<std::pair<RenderTargetId, RenderTargetDesc>>& lastTemporaryTargets() const {
    return lastTargets_;
  }
  const FrameStats& lastFrameStats() const { return stats_; }

  // False: the Render phase draws nothing until it is true again (a video export skips the
  // frames it will not show). The last frame drawn stays readable.
  void setDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }

  // Renders all cameras now (the Render phase calls this once per frame).
  void render(Runtime& runtime);
  void onPhase(FramePhase phase, Runtime& runtime) override;

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Camera&)> beforeCamera;
    std::function<void(const OverlayContext&)> overlay;
  };
  struct Globals;

  // The camera's mirrored view first (a PlanarReflection), then the camera.
  void renderCamera(Runtime& runtime, Camera& camera, bool isMain);
  void drawCamera(Runtime& runtime, Camera& camera, bool isMain, RenderTargetId output);
  void runCommands(const CommandBuffer& commands, const CameraContext& context);
  void capture(Runtime& runtime);

  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<Globals> globals_;
  RenderSettings settings_;
  RenderPipeline pipeline_;
  glm::ivec2 drawable_{0, 0};
  std::vector<Listener> listeners_;
  ListenerId nextListener_ = 1;
  std::vector<std::string> lastSteps_;
  std::vector<std::string> lastMirrorSteps_;
  std::vector<std::pair<RenderTargetId, RenderTargetDesc>> lastTargets_;
  std::vector<RenderStep> steps_;
  FrameStats stats_;
  std::string capturePath_;
  double captureAt_ = 0.0;
  bool capturePending_ = false;
  bool captureDone_ = false;
  bool captureOk_ = false;
  std::string captureError_;
  bool drawing_ = true;
};

}  // namespace engine::render
