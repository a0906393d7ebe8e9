#pragma once
// The sea's shader, "Skerry/Water": the vertices moved by the sea's waves (WaveModel::glsl(),
// nothing else), the colour from the depth of water under each point through the absorption
// and scatter ramps, foam on crests from the foam curve and from the water-effects map, a
// fresnel reflection of the sky (or of the planar reflection), the sun's glint as many small
// sparkles, and the distance fog. Opaque, late in the opaque queue, both sides drawn.
//
// What it reads (the Water component sets them):
//   _WaterColour        64 x 1: the water's colour along the depth of water over _WaterLook.x,
//                       the scatter ramp plus the sand seen through the absorption ramp
//   _FoamRamp           64 x 1: the foam curve along a crest's sharpness (0 calm .. 1 about
//                       the sharpest crests of this sea: where the waves crowd the water
//                       together most); its value is the share of the foam pattern that is white
//   _FoamSqueeze        1 / the squeeze of calm water at this sea's sharp crests
//   _FoamMap            a tiling foam pattern, 1 in the foam's cores
//   _WaterFXMap         screen space: r foam, g/b a normal offset around 0.5
//   _WaterDepthMap, _WaterDepthRect  the floor's depth (SeaDepthMap)
//   _PlanarReflectionTexture  screen space, with WATER_PLANAR_REFLECTION
//   _WaterLook          visibility [m], reflection strength, glint strength, foam strength
//   _Sparkle            octaves, cell size [m], sharpness, strength
//   _DebugPosition      with WATER_DEBUG_POSITION: axis (0 x, 1 y, 2 z), range min, range size
// Keywords: WATER_FOAM_CURVE (else crest colour only), WATER_FOAM_DENSE, WATER_FX_MAP (else the
// effects map is not read: the wakes' own foam is drawn over the sea), WATER_GLINT (else only
// the sun's soft sheen), WATER_PLANAR_REFLECTION,
// WATER_DEBUG_POSITION (the displaced world position of each pixel, one axis in 24 bits of
// red, green and blue, for tests that read the picture back).
#include <memory>

#include "engine/render/PropertyId.h"

namespace engine::render {
class Shader;
}

namespace WaterSystem {

class WaterShader {
 public:
  static constexpr const char* kName = "Skerry/Water";

  // The shader, registered under kName on first use.
  static std::shared_ptr<engine::render::Shader> get();

  static constexpr engine::render::PropertyId WaterColour =
      engine::render::propertyId("_WaterColour");
  static constexpr engine::render::PropertyId FoamRamp = engine::render::propertyId("_FoamRamp");
  static constexpr engine::render::PropertyId FoamMap = engine::render::propertyId("_FoamMap");
  static constexpr engine::render::PropertyId FoamSqueeze =
      engine::render::propertyId("_FoamSqueeze");
  static constexpr engine::render::PropertyId WaterFXMap = engine::render::propertyId("_WaterFXMap");
  static constexpr engine::render::PropertyId WaterDepthMap =
      engine::render::propertyId("_WaterDepthMap");
  static constexpr engine::render::PropertyId WaterDepthRect =
      engine::render::propertyId("_WaterDepthRect");
  static constexpr engine::render::PropertyId WaterLook = engine::render::propertyId("_WaterLook");
  static constexpr engine::render::PropertyId Sparkle = engine::render::propertyId("_Sparkle");
  static constexpr engine::render::PropertyId DebugPosition =
      engine::render::propertyId("_DebugPosition");
  static constexpr engine::render::PropertyId WaveCount = engine::render::propertyId("_WaveCount");
  static constexpr engine::render::PropertyId WaveAmplitude =
      engine::render::propertyId("_WaveAmplitude");
  static constexpr engine::render::PropertyId WaveView = engine::render::propertyId("_WaveView");

  static constexpr const char* kFoamCurve = "WATER_FOAM_CURVE";
  static constexpr const char* kFoamDense = "WATER_FOAM_DENSE";
  static constexpr const char* kEffectsMap = "WATER_FX_MAP";
  static constexpr const char* kGlint = "WATER_GLINT";
  static constexpr const char* kPlanarReflection = "WATER_PLANAR_REFLECTION";
  static constexpr const char* kDebugPosition = "WATER_DEBUG_POSITION";
};

}  // namespace WaterSystem
