/*
 * Each camera gets a temporary effects target in setup, has it filled in execute, and gives it
 * back in cleanup, after the sea has read it.
 */
#include "game/water/WaterFxPass.h"

#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"

namespace WaterSystem {

using namespace engine::render;

WaterFxPass::WaterFxPass() : RenderPass("WaterFxPass") {
  setReadsCameraTarget(false);  // it draws into its own map only
  const RenderQueueRange transparent = RenderQueueRange::transparent();
  m_FilteringSettings.minQueue = transparent.min;
  m_FilteringSettings.maxQueue = transparent.max;
  m_FilteringSettings.layerMask = ~0u;
}

void WaterFxPass::setup(const CameraContext& context, CommandBuffer& commands) {
  // A 1920 x 1080 camera gets a 960 x 540 map.
  RenderTargetDesc desc = RenderTargetDesc::scaled(context.width, context.height, 2);
  desc.depth = false;
  desc.format = TargetFormat::Rgba8;
  desc.linear = true;
  commands.getTemporaryTarget(m_WaterFX, desc);
  configureTarget(m_WaterFX);
  // Clears colour but not depth, as the target has none.
  configureClear(true, false, m_ClearColor);
}

void WaterFxPass::execute(const CameraContext&, CommandBuffer& commands) {
  commands.beginSample(m_WaterFX_Profile);
  // Without a depth buffer, draw order alone settles overlaps, so nearer effects must come last.
  commands.drawRenderers(m_WaterFXShaderTag, m_FilteringSettings, RendererSort::BackToFront);
  commands.endSample(m_WaterFX_Profile);
}

void WaterFxPass::cleanup(const CameraContext&, CommandBuffer& commands) {
  commands.releaseTemporaryTarget(m_WaterFX);
}

}  // namespace WaterSystem
