#pragma once
// The sea's render feature: for every camera that draws the sea it adds the water effects
// map (WaterFxPass, before the opaques) and the caustics (WaterCausticsPass, after the sky in
// normal use), each at the quality levels that use it.
// The creation step (create(), run when the feature joins the pipeline and again after a
// settings change) builds both passes and the caustics material from `causticShader`
// (looked up by name "Hidden/Skerry/Caustics" when empty) and `causticTexture`.
//
//   auto feature = std::make_shared<WaterSystem::WaterSystemFeature>();
//   feature->causticTexture = texture;           // or causticTextureMaker, to make it late
//   renderer.pipeline().addFeature(feature);  // runs create()
//   feature->settings.debug = WaterSystemFeature::DebugMode::Caustics;
//   feature->create();                        // the caustics alone, over the final picture
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/PropertyId.h"
#include "engine/render/RenderFeature.h"
#include "game/diagnostics/Utility.h"

namespace engine::render {
class Material;
class Shader;
class Texture;
}  // namespace engine::render

namespace WaterSystem {

class WaterCausticsPass;
class WaterFxPass;

class WaterSystemFeature : public engine::render::RenderFeature {
 public:
  enum class DebugMode { Disabled = 0, WaterEffects = 1, Caustics = 2 };

  struct WaterSystemSettings {
    float causticScale = 0.25f;         // [Units: 1/m] [Limit: > 0] the material's "_Size"
    float causticBlendDistance = 3.0f;  // [Units: m] [Limit: > 0] its "_BlendDistance"
    DebugMode debug = DebugMode::Disabled;
  };

  // Shader property ids, once for the class.
  static constexpr engine::render::PropertyId SrcBlend = engine::render::propertyId("_SrcBlend");
  static constexpr engine::render::PropertyId DstBlend = engine::render::propertyId("_DstBlend");
  static constexpr engine::render::PropertyId Size = engine::render::propertyId("_Size");
  static constexpr engine::render::PropertyId CausticTexture =
      engine::render::propertyId("_CausticMap");

  WaterSystemFeature();
  ~WaterSystemFeature() override;

  WaterSystemSettings settings;
  std::shared_ptr<engine::render::Shader> causticShader;
  std::shared_ptr<engine::render::Texture> causticTexture;
  // Makes causticTexture at the first creation step that finds it empty, i.e. when a renderer
  // takes the feature: a run that draws nothing never decodes the pattern.
  std::function<std::shared_ptr<engine::render::Texture>()> causticTextureMaker;
  // Off: the caustics pass is not added; the water effects map is. The pass is also left
  // out at the quality levels that draw no caustics (a change of level shows at once).
  bool caustics = true;
  // The layers of the sea's surface (bit n: layer n). Both passes serve the sea alone: the
  // map is read by its shader, the caustics are seen through it. A camera that draws none of
  // these layers (a HUD-only or a mirrored view) gets neither; nor does a quality level
  // whose sea reads no map get the map.
  uint32_t seaLayers = ~0u;

  void create() override;
  // WaterFxPass, then WaterCausticsPass: each runs at its own event.
  void addPasses(const engine::render::CameraContext& context,
                 engine::render::PassQueue& queue) override;

  // What the creation step made (null before it).
  WaterFxPass* waterFxPass() const { return m_WaterFxPass.get(); }
  WaterCausticsPass* causticsPass() const { return m_CausticsPass.get(); }
  const std::shared_ptr<engine::render::Material>& causticMaterial() const {
    return _causticMaterial;
  }

 private:
  std::unique_ptr<WaterFxPass> m_WaterFxPass;
  std::unique_ptr<WaterCausticsPass> m_CausticsPass;
  std::shared_ptr<engine::render::Material> _causticMaterial;
  bool _causticsAtLevel = false;       // the quality level draws caustics
  bool _effectsMapAtLevel = false;     // the quality level's sea reads the effects map
  Utilities::QualityLevelEvent::Subscription _qualitySubscription;  // to the level's changes
};

}  // namespace WaterSystem
