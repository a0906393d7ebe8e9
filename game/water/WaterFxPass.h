#pragma once
// The water effects map: before the opaques, every visible transparent-queue renderer whose
// shader has a "WaterFX" pass (wakes, sprays, splashes) draws that pass into a half-size
// screen texture, "_WaterFXMap", which the sea's shader reads in the same frame. Where
// nothing draws it holds the clear colour (0, 0.5, 0.5, 0.5): no foam, a flat normal.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTarget.h"

namespace WaterSystem {

class WaterFxPass : public engine::render::RenderPass {
 public:
  static constexpr const char* k_RenderWaterFXTag = "Render Water FX";

  WaterFxPass();

  // Asks for "_WaterFXMap" at half the camera's size (integer division), no depth, filtered,
  // as this pass's target, cleared to m_ClearColor.
  void setup(const engine::render::CameraContext& context,
             engine::render::CommandBuffer& commands) override;
  void execute(const engine::render::CameraContext& context,
               engine::render::CommandBuffer& commands) override;
  // Releases "_WaterFXMap" once the camera is done.
  void cleanup(const engine::render::CameraContext& context,
               engine::render::CommandBuffer& commands) override;

 private:
  std::string m_WaterFX_Profile = k_RenderWaterFXTag;
  std::string m_WaterFXShaderTag = "WaterFX";
  glm::vec4 m_ClearColor{0.0f, 0.5f, 0.5f, 0.5f};
  // The transparent queues, every layer. (The renderers carry no rendering-layer mask and no
  // motion vectors: nothing else to filter on.)
  engine::render::RendererFilter m_FilteringSettings;
  engine::render::RenderTargetId m_WaterFX = engine::render::propertyId("_WaterFXMap");
};

}  // namespace WaterSystem
