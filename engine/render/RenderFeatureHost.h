#pragma once
// Ties a render feature to a scene object: the feature is in the renderer's pipeline while
// the component is enabled on an active object, and leaves it with the object (at a scene
// load, for instance). A renderer that arrives after the scene was built (the window opens
// after the first scene loads) is joined at the next frame's presentation step; without one
// (headless) it does nothing.
//
//   auto& host = level.createObject("WaterSystem").addComponent<RenderFeatureHost>();
//   host.setFeature(std::make_shared<MyFeature>());  // joins at once when enabled
#include <memory>

#include "engine/core/Component.h"

namespace engine::render {

class RenderFeature;

class RenderFeatureHost : public Component {
 public:
  // Replaces the hosted feature (the old one leaves the pipeline).
  void setFeature(std::shared_ptr<RenderFeature> feature);
  const std::shared_ptr<RenderFeature>& feature() const { return feature_; }

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void join();
  void leave();

  std::shared_ptr<RenderFeature> feature_;
  bool joined_ = false;
};

}  // namespace engine::render
