#pragma once
// One camera's frame as an ordered list of steps: the passes of the render features and the
// built-in stages (opaques, sky, transparents, post-processing, overlays), sorted by event.
// Pure bookkeeping: the renderer runs the steps, with or without a GPU.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTarget.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace engine::render {

class RenderPass;

struct CameraContext {
  Camera& camera;
  Runtime& runtime;
  int width;   // [Units: px] the camera's target
  int height;  // [Units: px]
  glm::mat4 view;
  glm::mat4 projection;
  bool isMain;
  // A mirrored view drawn for a PlanarReflection: no post-processing, no overlays; it draws
  // into `output` instead of the camera's target. The render features are asked as for any
  // camera (what is drawn in the world by a feature, clouds say, shows in the mirror too).
  bool isReflection = false;
  RenderTargetId output = kCameraTarget;
};

enum class RenderStage { Opaques, Sky, Transparents, PostProcessing, Overlays };

struct RenderStep {
  RenderPass* pass = nullptr;  // a feature's pass, or nullptr for a built-in stage
  RenderStage stage = RenderStage::Opaques;
  int event = 0;
  std::string name() const;
};

class RenderPipeline {
 public:
  void addFeature(std::shared_ptr<RenderFeature> feature);
  void removeFeature(const RenderFeature& feature);
  const std::vector<std::shared_ptr<RenderFeature>>& features() const { return features_; }

  static int stageEvent(RenderStage stage);
  static const char* stageName(RenderStage stage);

  // The steps of one camera's frame in the order they run. Every feature is asked for every
  // camera, preview cameras and mirrored views included (a feature may leave them out);
  // reflection views get the opaque, sky and transparent stages of the built-in ones.
  void buildSteps(const CameraContext& context, std::vector<RenderStep>& out);

 private:
  std::vector<std::shared_ptr<RenderFeature>> features_;
  PassQueue queue_;
};

}  // namespace engine::render
