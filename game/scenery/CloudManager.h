#pragma once
// The cloud layer on the horizon: the object's children are cloud meshes, placed a few
// kilometres out, that the engine never draws by themselves. Before each camera renders, the
// layer moves to c * (1 - scale) for the camera at c and is drawn at `scale`: a cloud at L
// (in the layer's space) then looks from the camera exactly like a full-size cloud at R * L in
// the world (R the layer's rotation), with true parallax, yet close enough to stay inside the
// camera's far plane.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/scenery/CameraHooks.h"

namespace engine {
class Camera;
namespace render {
class Material;
class Mesh;
class RenderFeature;
}  // namespace render
}  // namespace engine

class CloudManager : public engine::Component {
 public:
  static constexpr int kCloudLayer = 8;  // a camera whose culling mask leaves it out sees none

  struct Cloud {
    engine::ObjectHandle T;
    std::shared_ptr<engine::render::Mesh> Mesh;
  };
  // One cloud queued for the camera about to render.
  struct QueuedDraw {
    std::shared_ptr<engine::render::Mesh> mesh;
    glm::mat4 matrix;
  };

  float scale = 0.1f;  // [Limit: > 0, < 1] the layer's size and distance against the world's
  std::shared_ptr<engine::render::Material> material;  // every cloud's

  // Before `camera` renders: places the layer for it and queues every cloud (nothing for a
  // preview camera).
  void CloudAlign(engine::Camera& camera);
  // The draws queued by the last CloudAlign and the camera they are for (null: none).
  const std::vector<QueuedDraw>& queuedDraws() const { return _queued; }
  const engine::Camera* queuedFor() const { return _queuedFor; }
  const std::vector<Cloud>& clouds() const { return _clouds; }

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;

 private:
  void Init();
  void Hook();

  std::vector<Cloud> _clouds;
  std::vector<QueuedDraw> _queued;
  const engine::Camera* _queuedFor = nullptr;
  Skerry::CameraHooks _hooks;
  std::shared_ptr<engine::render::RenderFeature> _feature;  // draws the queue
};
