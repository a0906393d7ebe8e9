/*
 * Takes over the drawing of an object's child meshes and repeats it for each camera. Enabling
 * collects the meshes and switches off their own renderers, then hooks the cameras, retried each
 * frame until a renderer is there. The hook moves the layer and refills one shared queue, which
 * the pass reads back later in that same camera's frame.
 */
#include "game/scenery/CloudManager.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace {

// Draws the clouds queued for the camera whose frame it is in, after its opaque objects and
// before the sky (which fills only what nothing covers). The sea's mirrored view is a camera
// like any other here: placed for the mirrored eye, the layer shows the clouds' true
// reflection.
class CloudLayerFeature : public engine::render::RenderFeature {
 public:
  explicit CloudLayerFeature(const CloudManager& layer)
      : RenderFeature("CloudLayer"), pass_(layer) {}
  void addPasses(const engine::render::CameraContext& context,
                 engine::render::PassQueue& queue) override {
    if (!context.camera.isPreview) queue.enqueue(pass_);
  }

 private:
  class Pass : public engine::render::RenderPass {
   public:
    explicit Pass(const CloudManager& layer)
        : RenderPass("CloudLayer", engine::render::RenderPassEvent::AfterRenderingOpaques),
          layer_(layer) {}
    void execute(const engine::render::CameraContext& context,
                 engine::render::CommandBuffer& commands) override {
      // The queue holds matrices for one eye only, so a camera it was not filled for draws
      // nothing.
      if (layer_.queuedFor() != &context.camera || !layer_.material) return;
      if (!((context.camera.cullingMask >> CloudManager::kCloudLayer) & 1u)) return;
      for (const CloudManager::QueuedDraw& draw : layer_.queuedDraws())
        commands.drawMesh(draw.mesh, draw.matrix, layer_.material);
    }

   private:
    const CloudManager& layer_;
  };
  Pass pass_;
};

}  // namespace

void CloudManager::Init() {
  transform().setLocalScale(glm::vec3(scale));
  _clouds.clear();
  for (size_t i = 0; i < object().childCount(); ++i) {
    engine::SceneObject* child = object().child(i);
    auto* renderer = child->getComponent<engine::render::MeshRenderer>();
    // A child without a renderer stays listed with a null mesh, which CloudAlign skips.
    _clouds.push_back({engine::ObjectHandle(child), renderer ? renderer->mesh() : nullptr});
    if (renderer) renderer->setEnabled(false);  // drawn by the layer only
  }
  _queued.reserve(_clouds.size());
}

void CloudManager::onEnable() {
  Init();
  Hook();
}

void CloudManager::onPresent() {
  Hook();
}

void CloudManager::Hook() {
  // Only the call that attaches gets past here, so the feature is added once however often
  // onPresent calls.
  if (!_hooks.attach(runtime(), [this](engine::Camera& c) { CloudAlign(c); })) return;
  _feature = std::make_shared<CloudLayerFeature>(*this);
  _hooks.renderer()->pipeline().addFeature(_feature);
}

void CloudManager::onDisable() {
  // The renderer is reached through the hooks, so the feature comes out before they detach.
  if (_feature && _hooks.renderer()) _hooks.renderer()->pipeline().removeFeature(*_feature);
  _hooks.detach();
  _feature.reset();
  _queued.clear();
  _queuedFor = nullptr;
}

void CloudManager::CloudAlign(engine::Camera& camera) {
  if (camera.isPreview) return;
  const glm::vec3 c = camera.transform().position();
  // With scale 0.1 and the camera at x = 1000, the layer goes to x = 900, leaving the camera 100
  // from its origin.
  transform().setPosition(c - c * scale);
  _queued.clear();
  _queuedFor = &camera;
  // World matrices are read after the move above, so they include this camera's placement; a child
  // that is gone is passed over.
  for (const Cloud& cloud : _clouds)
    if (const engine::SceneObject* o = cloud.T.get(); o && cloud.Mesh)
      _queued.push_back({cloud.Mesh, o->transform().localToWorld()});
}
