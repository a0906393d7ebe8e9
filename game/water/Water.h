#pragma once
// The sea surface: the waves of the level (WaveModel, from WaterSurfaceData), drawn on a grid
// that rides with each rendering camera in whole grid steps (MainCameraAlign) with the sea's
// shader (WaterShader), at the quality level's detail (WaterQuality). It hands its waves to
// the wave sampler, so that what floats sits on what is drawn.
//
//   auto& water = r.createObject("Sea").addComponent<WaterSystem::Water>();
//   water.surfaceData = level's sea;             // before the first frame, or rebuild()
//   water.setDepthMap(map.texture, map.rect);    // SeaDepthMap of the course
//
// The grid's detail reaches as far as the quality level sets times the level-of-detail bias
// (1 by default; the settings' MaxLodOption steps it from 0 to 7).
//
// Before every camera renders, the shader gets the wave uniforms for the frame's game time
// with the main camera's x and z as the view origin (reflection cameras too): the wave fade
// the sampler applies around the same point. Without a renderer (headless) nothing is built
// but the waves.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "game/water/WaterData.h"
#include "game/water/WaterQuality.h"
#include "game/water/WaveModel.h"

namespace engine {
class Camera;
namespace render {
class Material;
class Mesh;
class MeshRenderer;
class PlanarReflection;
class Renderer;
class Texture;
}  // namespace render
}  // namespace engine

namespace WaterSystem {

class MainCameraAlign;

class Water : public engine::Component {
 public:
  Data::WaterSurfaceData surfaceData;
  Data::WaterSettingsData settingsData;
  Data::WaterResources resources;
  glm::vec4 sandColour{0.949f, 0.843f, 0.627f, 1.0f};  // the floor seen through shallow water
  // Off: the level stays as applyQuality() left it (tests, benchmarks); on: the process's
  // quality level decides, and a change of it (Utility::QualityLevelChange) is applied in
  // the frame it is made.
  bool followQualityLevel = true;

  // The art direction's ramps, used where surfaceData leaves a ramp without keys.
  static engine::render::Gradient defaultAbsorptionRamp();
  static engine::render::Gradient defaultScatterRamp();

  // The floor's depth under the sea (SeaDepthMap: red = depth / 40 m) over the world
  // rectangle (min x, min z, size x, size z); the renderer's "_WaterDepthMap" and
  // "_WaterDepthRect" while the sea is enabled.
  void setDepthMap(std::shared_ptr<engine::render::Texture> map, glm::vec4 rect);
  // The same, made when a renderer first shows the sea: a run that draws nothing never pays
  // for the map.
  using DepthMapMaker =
      std::function<std::pair<std::shared_ptr<engine::render::Texture>, glm::vec4>()>;
  void setDepthMap(DepthMapMaker make);
  const std::shared_ptr<engine::render::Texture>& depthMap() const { return _depthMap; }
  glm::vec4 depthRect() const { return _depthRect; }

  // The waves and the look made anew from surfaceData and settingsData.
  void rebuild();
  const std::vector<GerstnerWave>& waves() const { return _waves; }

  const WaterQuality& quality() const { return _quality; }
  void applyQuality(const WaterQuality& quality);

  // The sea's grid renderer and its material (the material exists from the creation step).
  engine::render::MeshRenderer* surfaceRenderer() const { return _renderer; }
  engine::render::Material& material() const { return *_material; }
  // How many of the waves the picture sums at the current quality.
  int shaderWaveCount() const;
  // The mirror drawing the scene into the sea at a level that asks for it (settingsData's
  // refType PlanarReflection); null or disabled otherwise.
  engine::render::PlanarReflection* planarReflection() const;

  // What the renderer's before-camera hook does: the grid placed for `camera` and the wave
  // uniforms of this frame (the same for every camera of a frame).
  void prepareCamera(engine::Camera& camera);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onPresent() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void OnQualityLevelChange(int level, int trueLevel);
  void hookRenderer();
  void applyReflection();
  void buildLook();
  void applyLook();
  void setWaveUniforms();

  std::vector<GerstnerWave> _waves;
  WaterQuality _quality;
  int _appliedLevel = -1;
  float _lodBias = 1.0f;    // the level-of-detail bias the grid was chosen for
  bool _built = false;      // waves made from the data
  bool _lookBuilt = false;  // textures and grid made (needs a renderer)
  engine::render::MeshRenderer* _renderer = nullptr;
  MainCameraAlign* _align = nullptr;
  std::shared_ptr<engine::render::Material> _material;
  std::shared_ptr<engine::render::Texture> _depthMap;
  glm::vec4 _depthRect{0.0f};
  DepthMapMaker _depthMaker;  // the map still to make, made on hooking the renderer
  std::shared_ptr<engine::render::Texture> _neutralFx;
  engine::render::Renderer* _hooked = nullptr;
  int _listener = 0;
  uint32_t _qualitySubscription = 0;
  engine::Handle<engine::SceneObject> _mirrorObject;
  std::vector<std::pair<SeaGridSettings, std::shared_ptr<engine::render::Mesh>>> _meshes;
};

}  // namespace WaterSystem
