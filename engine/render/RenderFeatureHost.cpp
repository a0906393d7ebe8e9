/*
 * Keeps a feature's membership in the renderer's pipeline in step with its component's life;
 * joined_ makes repeated join() and leave() calls harmless.
 */
#include "engine/render/RenderFeatureHost.h"

#include "engine/render/RenderFeature.h"
#include "engine/render/Renderer.h"

namespace engine::render {

void RenderFeatureHost::setFeature(std::shared_ptr<RenderFeature> feature) {
  // Must come before the assignment: leave() removes whatever feature_ points to, so the old
  // feature has to be still there.
  leave();
  feature_ = std::move(feature);
  if (isActiveAndEnabled()) join();
}

void RenderFeatureHost::onEnable() {
  join();
}

void RenderFeatureHost::onPresent() {
  if (!joined_) join();
}

void RenderFeatureHost::onDisable() {
  leave();
}

void RenderFeatureHost::onDestroy() {
  leave();
}

void RenderFeatureHost::join() {
  if (joined_ || !feature_) return;
  if (Renderer* renderer = Renderer::find(runtime())) {
    renderer->pipeline().addFeature(feature_);
    joined_ = true;
  }
}

void RenderFeatureHost::leave() {
  if (!joined_) return;
  joined_ = false;
  if (Renderer* renderer = Renderer::find(runtime())) renderer->pipeline().removeFeature(*feature_);
}

}  // namespace engine::render
