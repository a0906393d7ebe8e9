#include "game/water/WaterSystemFeature.h"

#include <utility>

#include "game/water/WaterQuality.h"

#include "game/diagnostics/Utility.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "game/water/WaterCausticsPass.h"
#include "game/water/WaterFxPass.h"

namespace WaterSystem {

using namespace engine::render;

namespace {
constexpr PropertyId kBlendDistance = propertyId("_BlendDistance");
constexpr const char* kCausticShaderName = "Hidden/Skerry/Caustics";
constexpr const char* kDebugKeyword = "_DEBUG";
}  // namespace

WaterSystemFeature::WaterSystemFeature() : RenderFeature("WaterSystemFeature") {}

WaterSystemFeature::~WaterSystemFeature() = default;

void WaterSystemFeature::create() {
  // The caustics and the effects map follow the quality level of the runtime that builds the
  // feature as the sea does: told of each change. A feature made with no runtime draws as at
  // the top level.
  const auto follow = [this](int trueLevel) {
    const WaterQuality q = WaterQuality::forLevel(trueLevel);
    _causticsAtLevel = q.caustics;
    _effectsMapAtLevel = q.effectsMap;
  };
  if (engine::Runtime::hasCurrent()) {
    auto& utility = Utilities::Utility::of(engine::Runtime::current());
    follow(WaterQuality::currentLevel(utility));
    if (!_qualitySubscription)
      _qualitySubscription = utility.QualityLevelChange.subscribeWhile(
          [follow](int, int trueLevel) { follow(trueLevel); });
  } else {
    follow(engine::render::QualitySettings::kHigh);
  }
  m_WaterFxPass = std::make_unique<WaterFxPass>();
  m_WaterFxPass->setEvent(RenderPassEvent::BeforeRenderingOpaques);
  m_CausticsPass = std::make_unique<WaterCausticsPass>();
  m_CausticsPass->onlyOverShallows = settings.debug == DebugMode::Disabled;

  if (!causticTexture && causticTextureMaker)
    causticTexture = std::exchange(causticTextureMaker, {})();
  if (!causticShader) causticShader = Shader::find(kCausticShaderName);
  if (!causticShader) return;  // the caustics pass keeps no material and draws nothing

  _causticMaterial.reset();  // the material of an earlier creation step goes now
  _causticMaterial = std::make_shared<Material>(causticShader);
  _causticMaterial->setFloat(kBlendDistance, settings.causticBlendDistance);
  if (!causticTexture) engine::log::info("Caustics Texture missing, attempting to load.");
  _causticMaterial->setTexture(CausticTexture, causticTexture);

  switch (settings.debug) {
    case DebugMode::Disabled:  // multiplied onto what is drawn: caustic colour x scene colour
      _causticMaterial->setInt(SrcBlend, int(BlendFactor::DstColor));
      _causticMaterial->setInt(DstBlend, int(BlendFactor::Zero));
      _causticMaterial->disableKeyword(kDebugKeyword);
      m_CausticsPass->setEvent(RenderPassEvent::AfterRenderingSky + 1);
      break;
    case DebugMode::WaterEffects:  // the shader's own blend and keywords, the default event
      break;
    case DebugMode::Caustics:  // over the final picture, alone, for inspection
      _causticMaterial->setInt(SrcBlend, int(BlendFactor::One));
      _causticMaterial->setInt(DstBlend, int(BlendFactor::Zero));
      _causticMaterial->enableKeyword(kDebugKeyword);
      m_CausticsPass->setEvent(RenderPassEvent::AfterRenderingPostProcessing);
      break;
  }

  _causticMaterial->setFloat(Size, settings.causticScale);
  m_CausticsPass->WaterCausticMaterial = _causticMaterial;
}

void WaterSystemFeature::addPasses(const CameraContext& context, PassQueue& queue) {
  if (!m_WaterFxPass) return;  // before the creation step
  if ((context.camera.cullingMask & seaLayers) == 0) return;  // no sea in this view
  if (_effectsMapAtLevel) queue.enqueue(*m_WaterFxPass);
  if (caustics && _causticsAtLevel) queue.enqueue(*m_CausticsPass);
}

}  // namespace WaterSystem
