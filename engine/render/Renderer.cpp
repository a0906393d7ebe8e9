/*
 * Runs a frame: collects the enabled cameras, hands the scene and global values to the backend,
 * then draws camera after camera and finally takes a screenshot if one is due. Within a camera the
 * order is fixed: listeners, step list, set-up of the passes, the steps themselves, clean-up.
 * Passes record into one shared command buffer that is cleared before each use and executed right
 * after. Without a backend the same path runs, so step names and temporary targets are still
 * recorded.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

struct Renderer::Globals {
  GlobalValues values;
  SceneLists scene;
  CommandBuffer commands;
  PostProcessSettings post;
};

Renderer::Renderer() : globals_(std::make_unique<Globals>()) {}

// Defined here because deleting through the unique_ptr members needs the complete types of Globals
// and RenderBackend, which the header only declares.
Renderer::~Renderer() = default;

Renderer* Renderer::find(Runtime& runtime) {
  return runtime.system<Renderer>();
}

bool Renderer::attachGpu(std::string* error) {
  // On failure backend_ ends up null, so later frames take the headless path.
  backend_ = createGlBackend(error);
  return backend_ != nullptr;
}

void Renderer::releaseGpu() {
  if (backend_) backend_->release();
  backend_.reset();
}

void Renderer::setDrawableSize(int width, int height) {
  drawable_ = {width, height};
}

Renderer::ListenerId Renderer::addBeforeCameraListener(std::function<void(Camera&)> listener) {
  // Both kinds of listener share one list and one id counter, which lets removeListener() serve
  // either; the unused function stays empty and is skipped when calling.
  listeners_.push_back({nextListener_, std::move(listener), nullptr});
  return nextListener_++;
}

Renderer::ListenerId Renderer::addOverlay(std::function<void(const OverlayContext&)> overlay) {
  listeners_.push_back({nextListener_, nullptr, std::move(overlay)});
  return nextListener_++;
}

void Renderer::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Renderer::setGlobalFloat(PropertyId id, float value) {
  // Floats live in the same map as vectors: setting 0.5 makes globalVector() return (0.5, 0, 0,
  // 0), and a later setGlobalVector() with the same id replaces it.
  globals_->values.vectors[id] = glm::vec4(value, 0, 0, 0);
}
void Renderer::setGlobalVector(PropertyId id, const glm::vec4& value) {
  globals_->values.vectors[id] = value;
}
void Renderer::setGlobalTexture(PropertyId id, std::shared_ptr<Texture> texture) {
  globals_->values.textures[id] = std::move(texture);
}

std::shared_ptr<Texture> Renderer::globalTexture(PropertyId id) const {
  const auto it = globals_->values.textures.find(id);
  return it == globals_->values.textures.end() ? nullptr : it->second;
}

glm::vec4 Renderer::globalVector(PropertyId id, const glm::vec4& fallback) const {
  const auto it = globals_->values.vectors.find(id);
  return it == globals_->values.vectors.end() ? fallback : it->second;
}

void Renderer::captureAt(std::string path, double atSeconds) {
  // There is a single capture slot: a new request replaces one still pending and resets the
  // previous result.
  capturePath_ = std::move(path);
  captureAt_ = atSeconds;
  capturePending_ = true;
  captureDone_ = captureOk_ = false;
  captureError_.clear();
}

bool Renderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  // On this early exit width and height keep the caller's values.
  if (!backend_ || drawable_.x <= 0 || drawable_.y <= 0) return false;
  width = drawable_.x;
  height = drawable_.y;
  return backend_->readScreen(width, height, rgba);
}

void Renderer::onPhase(FramePhase phase, Runtime& runtime) {
  // A frame run but not presented (a replay seeking) is not drawn either.
  if (phase == FramePhase::Render && drawing_ && runtime.presenting()) render(runtime);
}

void Renderer::render(Runtime& runtime) {
  std::vector<Camera*> cameras;
  runtime.findComponents(cameras);
  std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  Camera* main = Camera::main(runtime);
  // The records describe one render() call, so they are emptied even when there is no camera to
  // draw.
  lastSteps_.clear();
  lastMirrorSteps_.clear();
  lastTargets_.clear();
  stats_ = {};

  Globals& g = *globals_;
  g.post = PostProcessVolume::evaluate(runtime);
  if (backend_) {
    // Rebuilt from the scene for each frame, so pointers to components destroyed since the last
    // one are dropped.
    g.scene = {};
    runtime.findComponents(g.scene.meshes);
    runtime.findComponents(g.scene.instanced);
    runtime.findComponents(g.scene.lines);
    runtime.findComponents(g.scene.trails);
    runtime.findComponents(g.scene.particles);
    FrameInputs frame{};
    frame.settings = &settings_;
    frame.towardSun = settings_.sunDirection;
    frame.sunColor = glm::vec3(settings_.sunColor) * settings_.sunIntensity;
    if (Light* light = Light::sun(runtime)) {
      frame.towardSun = light->towardSun();
      frame.sunColor = glm::vec3(light->color) * light->intensity;
    }
    frame.time = float(runtime.time().time);
    frame.globals = &g.values;
    frame.scene = &g.scene;
    frame.drawableWidth = drawable_.x;
    frame.drawableHeight = drawable_.y;
    frame.postQuality = PostProcessQuality::forLevel(QualitySettings::of(runtime).level());
    backend_->beginFrame(frame);
  }
  for (Camera* camera : cameras) renderCamera(runtime, *camera, camera == main);
  if (backend_) {
    stats_.drawCalls = backend_->drawCalls();
    stats_.triangles = backend_->triangles();
  }
  // Runs after all cameras, so the picture is complete. The small tolerance absorbs rounding in
  // summed time: ten steps of 0.1 give 0.9999999999999999, which should still count as 1.0.
  if (capturePending_ && runtime.time().time + 1e-9 >= captureAt_) capture(runtime);
}

void Renderer::renderCamera(Runtime& runtime, Camera& camera, bool isMain) {
  // With no drawable size set, as in a headless run, the camera keeps its own pixel size.
  if (drawable_.x > 0 && drawable_.y > 0) {
    camera.pixelWidth = drawable_.x;
    camera.pixelHeight = drawable_.y;
  }
  PlanarReflection* mirror = PlanarReflection::find(runtime);
  if (mirror && mirror->servesCamera(camera))
    if (Camera* view = mirror->prepareView(camera))
      drawCamera(runtime, *view, false, mirror->textureId());
  drawCamera(runtime, camera, isMain, kCameraTarget);
}

void Renderer::drawCamera(Runtime& runtime, Camera& camera, bool isMain, RenderTargetId output) {
  // Called before the context is built, so a listener that moves the camera or changes its
  // projection still affects this draw.
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].beforeCamera) listeners_[i].beforeCamera(camera);
  ++stats_.cameras;
  const bool reflection = output != kCameraTarget;
  const CameraContext context{camera,
                              runtime,
                              camera.pixelWidth,
                              camera.pixelHeight,
                              camera.view(),
                              camera.projection(),
                              isMain,
                              reflection,
                              output};
  pipeline_.buildSteps(context, steps_);
  if (reflection) lastMirrorSteps_.clear();  // the last mirrored view's only
  Globals& g = *globals_;
  // A volume faded nearly out would still run the whole stack for an unchanged picture.
  const PostProcessSettings post = g.post.visibleOn(context.width, context.height);
  // Without an effect or a pass that reads the camera's target, that target and its copy to
  // the screen would only cost time.
  bool readsTarget = false, depth = false;
  // These flags are read before setup() runs, so a pass that changes them there is too late for
  // this camera. Because readsCameraTarget() starts out true, one pass with default flags is
  // enough to force the off-screen target.
  for (const RenderStep& s : steps_)
    if (s.pass) {
      readsTarget = readsTarget || s.pass->readsCameraTarget();
      depth = depth || s.pass->readsCameraDepth();
    }
  // (The depth a pass reads the backend copies from wherever the camera draws.)
  const bool offscreen = post.anyActive() || !settings_.drawStraightToScreen || readsTarget;
  if (backend_) backend_->beginCamera(context, offscreen, depth);
  // Every pass's set-up before the first step: its targets exist for the whole frame.
  for (const RenderStep& step : steps_) {
    if (!step.pass) continue;
    // A pass object may serve several cameras; without the reset, a target or clear configured for
    // the previous one would carry over.
    step.pass->resetConfiguration();
    g.commands.clear();
    step.pass->setup(context, g.commands);
    runCommands(g.commands, context);
  }
  for (const RenderStep& step : steps_) {
    if (isMain) lastSteps_.push_back(step.name());
    if (reflection) lastMirrorSteps_.push_back(step.name());
    if (step.pass) {
      g.commands.clear();
      // The target and its clear are recorded ahead of the pass's own commands, so execute()
      // starts with both in place.
      g.commands.setRenderTarget(step.pass->target());
      if (step.pass->clearsColor() || step.pass->clearsDepth())
        g.commands.clearRenderTarget(step.pass->clearsColor(), step.pass->clearsDepth(),
                                     step.pass->clearValue());
      step.pass->execute(context, g.commands);
      runCommands(g.commands, context);
      continue;
    }
    // The step's name is already recorded above, so a headless run lists the stages it does not
    // draw.
    if (!backend_) continue;
    backend_->drawStage(step.stage, context, post);
    if (step.stage == RenderStage::Overlays) {
      const OverlayContext overlay{drawable_.x > 0 ? drawable_.x : camera.pixelWidth,
                                   drawable_.y > 0 ? drawable_.y : camera.pixelHeight, &camera,
                                   backend_.get()};
      for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].overlay) listeners_[i].overlay(overlay);
    }
  }
  // A separate loop, since a later step may still sample a target that an earlier pass allocated.
  for (const RenderStep& step : steps_) {
    if (!step.pass) continue;
    g.commands.clear();
    step.pass->cleanup(context, g.commands);
    runCommands(g.commands, context);
  }
  if (backend_) backend_->endCamera(context);
}

void Renderer::runCommands(const CommandBuffer& commands, const CameraContext& context) {
  // Noted before the backend check, so lastTemporaryTargets() is filled in headless runs as well.
  for (const Command& c : commands.commands())
    if (auto* get = std::get_if<cmd::GetTemporaryTarget>(&c))
      lastTargets_.emplace_back(get->id, get->desc);
  if (backend_) backend_->execute(commands, context);
}

void Renderer::capture(Runtime&) {
  // Cleared before the attempt, so a failed capture is reported once and not retried on the next
  // frame.
  capturePending_ = false;
  captureDone_ = true;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!backend_) {
    captureError_ = "cannot take a screenshot without a GPU (headless run)";
  } else if (!readFrame(pixels, w, h)) {
    captureError_ = "cannot read the frame back for the screenshot";
  } else if (Texture::writePng(capturePath_, w, h, pixels.data(), &captureError_)) {
    captureOk_ = true;
    // Success leaves here; both failures above and a failed PNG write fall through to the log.
    return;
  }
  log::error(captureError_);
}

}  // namespace engine::render
