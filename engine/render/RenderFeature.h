#pragma once
// A render feature adds passes to every camera's frame (preview cameras too: the feature
// decides what they get). RenderPipeline::addFeature runs its creation step.
#include <string>
#include <vector>

namespace engine::render {

class RenderPass;
struct CameraContext;

// Collects the passes of one camera's frame in enqueue order.
class PassQueue {
 public:
  void enqueue(RenderPass& pass) { passes_.push_back(&pass); }
  const std::vector<RenderPass*>& passes() const { return passes_; }
  void clear() { passes_.clear(); }

 private:
  std::vector<RenderPass*> passes_;
};

class RenderFeature {
 public:
  explicit RenderFeature(std::string name) : name_(std::move(name)) {}
  virtual ~RenderFeature() = default;
  const std::string& name() const { return name_; }
  bool enabled = true;

  // The creation step: when the feature joins a pipeline, and again from whoever changes
  // its settings.
  virtual void create() {}
  virtual void addPasses(const CameraContext& context, PassQueue& queue) = 0;

 private:
  std::string name_;
};

}  // namespace engine::render
