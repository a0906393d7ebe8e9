#pragma once
// One camera's frame as an ordered list of steps: the passes of the render features and the
// built-in stages (opaques, sky, transparents, post-processing, overlays), sorted by event.
// Pure bookkeeping: the renderer runs the steps, with or without a GPU.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFeature.h"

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

  // The steps of one camera's frame in the order they run.
  void buildSteps(const CameraContext& context, std::vector<RenderStep>& out);

 private:
  std::vector<std::shared_ptr<RenderFeature>> features_;
  PassQueue queue_;
};

}  // namespace engine::render
