#pragma once
// The wakes' shader, "Skerry/Wake", for the wake lines' ribbons: each vertex is carried by
// the sea's waves exactly as the sea's own vertices are (WaveModel::glsl()), so a wake lies on
// the drawn water, lifted a little along the surface's normal, and never cuts through a crest.
// The main pass draws white foam, soft at the ribbon's edges, with the line's colour (its
// fade with age); the "WaterFX" pass writes the same foam into the water-effects map so the
// sea foams along the wake.
//
// What it reads: the sea's wave uniforms (WaveModel::uniforms), `_WaterLevel` (the sea's rest
// height [m]) and `_WakeLift` [m]. The ribbon's own height (its style's lift) adds to the
// lift, along the normal.
#include <memory>

#include "engine/render/PropertyId.h"

namespace engine::render {
class Material;
class Shader;
}  // namespace engine::render

namespace Skerry {

class WakeShader {
 public:
  static constexpr const char* kName = "Skerry/Wake";
  static constexpr const char* kWaterFxLightMode = "WaterFX";

  static constexpr engine::render::PropertyId WaterLevel = engine::render::propertyId("_WaterLevel");
  static constexpr engine::render::PropertyId WakeLift = engine::render::propertyId("_WakeLift");

  // The shader, registered under kName on first use.
  static std::shared_ptr<engine::render::Shader> get();
};

}  // namespace Skerry
