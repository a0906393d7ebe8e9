#pragma once
// The sea's data: what a level (or its defaults) says about the waves, the water's look, its
// geometry and reflections. Plain records; the sea surface component (Water) reads them, the
// wave model turns the wave settings into the waves both the GPU and the wave sampler sum.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"

namespace engine::render {
class Material;
class Mesh;
class Texture;
}  // namespace engine::render

namespace WaterSystem::Data {

// The rule for generated waves: `numWaves` waves around `direction`, the first the longest
// (see WaveModel::generate).
struct BasicWaves {
  int32_t numWaves = 6;   // [Limit: 1..WaveModel::kMaxWaves]
  float amplitude = 0;    // [Units: m] [Limit: >= 0] the highest crest of all waves together
  float direction = 0;    // [Units: degrees] 0 travels toward +z, 90 toward +x
  float wavelength = 0;   // [Units: m] [Limit: > 0] of the longest wave

  BasicWaves() = default;
  BasicWaves(float amp, float dir, float len) : amplitude(amp), direction(dir), wavelength(len) {}
};

// One hand-made wave (used when WaterSurfaceData::_customWaves is set).
struct Wave {
  float amplitude = 0;      // [Units: m] [Limit: >= 0]
  float direction = 0;      // [Units: degrees] 0 travels toward +z, 90 toward +x
  float wavelength = 0;     // [Units: m] [Limit: > 0]
  glm::vec2 origin{0.0f};   // [Units: m] (x, z) the centre of an omnidirectional wave
  float onmiDir = 0;        // 1: rings radiating from `origin`; 0: runs along `direction`

  Wave() = default;
  Wave(float amp, float dir, float len, glm::vec2 org, bool omni)
      : amplitude(amp), direction(dir), wavelength(len), origin(org), onmiDir(omni ? 1.0f : 0.0f) {}
};

// How much foam a crest carries, by how high it stands (0 trough .. 1 top of the crest).
struct FoamSettings {
  int32_t foamType = 0;  // 0 basic, 1 lite, 2 medium, 3 dense
  engine::render::Curve basicFoam{{{0.25f, 0.0f}, {1.0f, 1.0f}}, engine::render::Curve::Interpolation::Flat};
  engine::render::Curve liteFoam{{{0.2f, 0.0f}, {0.4f, 1.0f}, {0.7f, 0.0f}},
                                 engine::render::Curve::Interpolation::Flat};
  engine::render::Curve mediumFoam{{{0.4f, 0.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}},
                                   engine::render::Curve::Interpolation::Flat};
  engine::render::Curve denseFoam{{{0.7f, 0.0f}, {1.0f, 1.0f}}, engine::render::Curve::Interpolation::Flat};
};

// The look and the waves of the sea.
struct WaterSurfaceData {
  float _waterMaxVisibility = 40.0f;       // [Units: m] [Limit: > 0] depth at which the floor is lost
  engine::render::Gradient _absorptionRamp;  // colour the water keeps, by depth over visibility
  engine::render::Gradient _scatterRamp;     // light scattered back, by depth over visibility
  std::vector<Wave> _waves;                // used when _customWaves is true
  bool _customWaves = false;
  int32_t randomSeed = 3234;               // seeds the generated waves (never the game's random)
  BasicWaves _basicWaveSettings{1.5f, 45.0f, 5.0f};
  FoamSettings _foamSettings;
  bool _init = false;
};

enum class GeometryType { VertexOffset = 0, Tesselation = 1 };
enum class ReflectionType { Cubemap = 0, ReflectionProbe = 1, PlanarReflection = 2 };

// The mirrored camera that draws the sky and scenery into the sea.
struct PlanarReflectionSettings {
  int resolutionDivisor = 2;  // [Limit: 1..8] the reflection at 1/divisor of the camera's size
  float clipOffset = 0.07f;   // [Units: m] [Limit: >= 0] the mirror plane's lift over y = 0
  bool reflectScenery = true; // false: the sky only
};

// Geometry and reflections.
struct WaterSettingsData {
  GeometryType waterGeomType = GeometryType::VertexOffset;
  ReflectionType refType = ReflectionType::PlanarReflection;
  PlanarReflectionSettings planarSettings;
  std::shared_ptr<engine::render::Texture> cubemapRefType;  // used with Cubemap
  bool isInfinite = false;
  glm::vec4 originOffset{0.0f, 0.0f, 500.0f, 500.0f};
};

// The package's default resources; set by whoever builds the sea (no defaults here).
struct WaterResources {
  std::shared_ptr<engine::render::Texture> defaultFoamRamp;
  std::shared_ptr<engine::render::Texture> defaultFoamMap;
  std::shared_ptr<engine::render::Texture> defaultSurfaceMap;
  std::shared_ptr<engine::render::Material> defaultSeaMaterial;
  std::vector<std::shared_ptr<engine::render::Mesh>> defaultWaterMeshes;
};

}  // namespace WaterSystem::Data
