/*
 * Turns the registered features and the built-in stages into one sorted step list per camera.
 * Features stay in the order they were added, and buildSteps() asks the enabled ones for passes,
 * appends the stages that suit the camera and sorts by event. The steps and the queue hold raw
 * pass pointers, so a feature has to keep its passes alive until the camera's frame is finished.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"

namespace engine::render {

std::string RenderStep::name() const {
  return pass ? pass->name() : RenderPipeline::stageName(stage);
}

void RenderPipeline::addFeature(std::shared_ptr<RenderFeature> feature) {
  if (!feature) return;
  feature->create();
  features_.push_back(std::move(feature));
}

void RenderPipeline::removeFeature(const RenderFeature& feature) {
  // Matches by address, so a feature that was added twice loses both entries.
  std::erase_if(features_, [&](const auto& f) { return f.get() == &feature; });
}

int RenderPipeline::stageEvent(RenderStage stage) {
  switch (stage) {
    case RenderStage::Opaques:
      return RenderPassEvent::BeforeRenderingOpaques;
    case RenderStage::Sky:
      return RenderPassEvent::BeforeRenderingSky;
    case RenderStage::Transparents:
      return RenderPassEvent::BeforeRenderingTransparents;
    case RenderStage::PostProcessing:
      return RenderPassEvent::BeforeRenderingPostProcessing;
    case RenderStage::Overlays:
      return RenderPassEvent::AfterRendering;
  }
  return 0;
}

const char* RenderPipeline::stageName(RenderStage stage) {
  switch (stage) {
    case RenderStage::Opaques:
      return "Opaques";
    case RenderStage::Sky:
      return "Sky";
    case RenderStage::Transparents:
      return "Transparents";
    case RenderStage::PostProcessing:
      return "PostProcessing";
    case RenderStage::Overlays:
      return "Overlays";
  }
  return "";
}

void RenderPipeline::buildSteps(const CameraContext& context, std::vector<RenderStep>& out) {
  out.clear();
  queue_.clear();
  for (const auto& f : features_)
    if (f->enabled) f->addPasses(context, queue_);
  // The stage here is a filler: name() tests the pass pointer first.
  for (RenderPass* p : queue_.passes()) out.push_back({p, RenderStage::Opaques, p->event()});
  // Built-in stages after the passes of the same event, hence appended last and a stable sort.
  for (RenderStage s : {RenderStage::Opaques, RenderStage::Sky, RenderStage::Transparents,
                        RenderStage::PostProcessing, RenderStage::Overlays}) {
    if (s == RenderStage::Overlays && !context.isMain) continue;
    if (s == RenderStage::PostProcessing && context.isReflection) continue;
    out.push_back({nullptr, s, stageEvent(s)});
  }
  // For example, passes at 300 and 250 plus the stages give: pass 250, Opaques (250), pass 300,
  // Sky (350).
  std::stable_sort(out.begin(), out.end(),
                   [](const RenderStep& a, const RenderStep& b) { return a.event < b.event; });
}

}  // namespace engine::render
