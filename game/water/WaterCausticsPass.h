#pragma once
// Caustics over the opaque scene: one 1000 x 1000 m horizontal quad at height 0 under the
// camera, drawn with the caustics material (multiplied onto the picture in normal use). The
// material's shader finds what lies under each pixel from the camera's depth, so the pass
// asks the renderer for it.
#include <memory>
#include <string>

#include "engine/render/RenderPass.h"

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace WaterSystem {

class WaterCausticsPass : public engine::render::RenderPass {
 public:
  static constexpr const char* k_RenderWaterCausticsTag = "Render Water Caustics";

  WaterCausticsPass();

  // Set by the feature's creation step; empty until then (the pass then draws nothing).
  std::shared_ptr<engine::render::Material> WaterCausticMaterial;

  // Nothing for preview cameras. Otherwise the sun's matrix goes to the material as
  // "_MainLightDir" (the scene's sun light, or a sun at Euler angles (-45, 45, 0) without
  // one) and the quad is drawn at (camera x, 0, camera z).
  void execute(const engine::render::CameraContext& context,
               engine::render::CommandBuffer& commands) override;

  // A horizontal square of side `size` centred on the origin at height 0: vertices
  // (-s/2, 0, -s/2), (s/2, 0, -s/2), (-s/2, 0, s/2), (s/2, 0, s/2), triangles 0 2 1 and 2 3 1.
  static std::shared_ptr<engine::render::Mesh> GenerateCausticsMesh(float size);
  // The quad every caustics pass draws (made on first use), or null before.
  static const std::shared_ptr<engine::render::Mesh>& sharedMesh() { return m_mesh; }

 private:
  std::string m_WaterCaustics_Profile = k_RenderWaterCausticsTag;
  static std::shared_ptr<engine::render::Mesh> m_mesh;
};

}  // namespace WaterSystem
