#include "game/water/Water.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/diagnostics/Utility.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/MainCameraAlign.h"
#include "game/water/SeaGrid.h"
#include "game/water/WaterShader.h"
#include "game/water/WaterTextures.h"

namespace WaterSystem {

namespace {

using engine::render::Gradient;
using engine::render::hexColor;

// What the water-effects map holds where nothing was drawn into it: no foam, a flat normal.
const glm::vec4 kNoEffects(0.0f, 0.5f, 0.5f, 0.5f);

const engine::render::Curve& foamCurve(const Data::FoamSettings& foam) {
  switch (std::clamp(foam.foamType, 0, 3)) {
    case 1:
      return foam.liteFoam;
    case 2:
      return foam.mediumFoam;
    case 3:
      return foam.denseFoam;
    default:
      return foam.basicFoam;
  }
}

}  // namespace

Gradient Water::defaultAbsorptionRamp() {
  // The floor's colour kept through the water: the sand glows through the shallows and is
  // gone a third of the way to the visibility depth.
  return Gradient({{0.0f, glm::vec4(0.42f, 0.62f, 0.62f, 1.0f)},
                   {0.12f, glm::vec4(0.16f, 0.34f, 0.38f, 1.0f)},
                   {0.35f, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)}});
}

Gradient Water::defaultScatterRamp() {
  // The light the water itself sends back: shallow turquoise to the deep blue.
  return Gradient({{0.0f, hexColor(0x1fb5c9) * glm::vec4(0.35f, 0.45f, 0.45f, 1.0f)},
                   {0.2f, hexColor(0x1fb5c9) * glm::vec4(0.7f, 0.8f, 0.8f, 1.0f)},
                   {0.45f, hexColor(0x13829f)},
                   {1.0f, hexColor(0x0b4f7c)}});
}

void Water::onCreate() {
  _renderer = getComponent<engine::render::MeshRenderer>();
  if (!_renderer) _renderer = &object().addComponent<engine::render::MeshRenderer>();
  _align = getComponent<MainCameraAlign>();
  if (!_align) _align = &object().addComponent<MainCameraAlign>();
  // The waves are summed around y = 0 on both sides (the shader adds them to the grid's
  // height): the grid itself lies on the mean sea.
  _align->yOffset = 0.0f;
  _material = std::make_shared<engine::render::Material>(WaterShader::get());
  _material->name = "Sea";
  _renderer->setSharedMaterial(_material);
  resources.defaultSeaMaterial = _material;
}

void Water::onEnable() {
  _qualitySubscription =
      Utilities::Utility::of(runtime()).QualityLevelChange.subscribe(this, &Water::OnQualityLevelChange);
  hookRenderer();
}

void Water::OnQualityLevelChange(int, int trueLevel) {
  if (!followQualityLevel || trueLevel == _appliedLevel) return;
  _appliedLevel = trueLevel;
  applyQuality(WaterQuality::forLevel(trueLevel));
}

void Water::onStart() {
  if (!_built) rebuild();
  hookRenderer();
}

void Water::onPresent() {
  hookRenderer();
}

void Water::onDisable() {
  Utilities::Utility::of(runtime()).QualityLevelChange.unsubscribe(_qualitySubscription);
  _qualitySubscription = 0;
  if (auto* mirror = planarReflection()) mirror->setEnabled(false);
  if (_hooked) {
    _hooked->removeListener(_listener);
    // Nothing else reads the sea's floor once the sea is gone.
    _hooked->setGlobalTexture(WaterShader::WaterDepthMap, nullptr);
    _hooked->setGlobalVector(WaterShader::WaterDepthRect, glm::vec4(0.0f));
  }
  _hooked = nullptr;
  _listener = 0;
}

void Water::onDestroy() {
  if (_built) GerstnerWavesJobs::Cleanup(runtime());
  Utilities::Utility::SafeDestroy(_mirrorObject.get());
}

void Water::rebuild() {
  _waves = WaveModel::waves(surfaceData);
  _built = true;
  // The sampler answers on every wave for the game, on the drawn ones for the picture.
  GerstnerWavesJobs::Init(runtime(), _waves);
  if (followQualityLevel && _appliedLevel < 0) {
    _appliedLevel = WaterQuality::currentLevel(Utilities::Utility::of(runtime()));
    _quality = WaterQuality::forLevel(_appliedLevel);
  }
  GerstnerWavesJobs::SetDrawnWaveCount(runtime(), shaderWaveCount());
  _lookBuilt = false;
  if (_hooked) buildLook();
}

void Water::applyQuality(const WaterQuality& quality) {
  _quality = quality;
  // What rides the picture rides the waves it sums.
  if (_built) GerstnerWavesJobs::SetDrawnWaveCount(runtime(), shaderWaveCount());
  if (_lookBuilt) applyLook();
}

int Water::shaderWaveCount() const {
  return std::clamp(_quality.shaderWaves, 0, int(_waves.size()));
}

void Water::setDepthMap(std::shared_ptr<engine::render::Texture> map, glm::vec4 rect) {
  _depthMap = std::move(map);
  _depthRect = _depthMap ? rect : glm::vec4(0.0f);
  if (_hooked) {
    _hooked->setGlobalTexture(WaterShader::WaterDepthMap, _depthMap);
    _hooked->setGlobalVector(WaterShader::WaterDepthRect, _depthRect);
  }
}

void Water::setDepthMap(DepthMapMaker make) {
  _depthMaker = std::move(make);
  if (_hooked) {
    auto [map, rect] = std::exchange(_depthMaker, {})();
    setDepthMap(std::move(map), rect);
  }
}

void Water::hookRenderer() {
  if (_hooked || !isActiveAndEnabled()) return;
  // The renderer may come after the scene was built (a window opens after the first load).
  engine::render::Renderer* renderer = engine::render::Renderer::find(runtime());
  if (!renderer) return;
  _hooked = renderer;
  if (_depthMaker) {
    auto [map, rect] = std::exchange(_depthMaker, {})();
    _depthMap = std::move(map);
    _depthRect = _depthMap ? rect : glm::vec4(0.0f);
  }
  _listener = renderer->addBeforeCameraListener([this](engine::Camera& c) { prepareCamera(c); });
  if (!_neutralFx) _neutralFx = engine::render::Texture::solid(kNoEffects);
  // A frame whose renderer has no water-effects pass still reads a calm map (its pass's
  // target, when there is one, comes first).
  renderer->setGlobalTexture(WaterShader::WaterFXMap, _neutralFx);
  renderer->setGlobalTexture(WaterShader::WaterDepthMap, _depthMap);
  renderer->setGlobalVector(WaterShader::WaterDepthRect, _depthRect);
  if (_built && !_lookBuilt) buildLook();
}

void Water::buildLook() {
  const Gradient absorption =
      surfaceData._absorptionRamp.keys().empty() ? defaultAbsorptionRamp() : surfaceData._absorptionRamp;
  const Gradient scatter =
      surfaceData._scatterRamp.keys().empty() ? defaultScatterRamp() : surfaceData._scatterRamp;
  _material->setTexture(WaterShader::WaterColour,
                        WaterTextures::waterColour(absorption, scatter, sandColour));
  resources.defaultFoamRamp = WaterTextures::curve(foamCurve(surfaceData._foamSettings));
  if (!resources.defaultFoamMap) resources.defaultFoamMap = WaterTextures::foamPattern();
  _material->setTexture(WaterShader::FoamRamp, resources.defaultFoamRamp);
  _material->setTexture(WaterShader::FoamMap, resources.defaultFoamMap);
  _lookBuilt = true;
  applyLook();
}

void Water::applyLook() {
  engine::render::Material& m = *_material;
  m.setKeyword(WaterShader::kFoamCurve, _quality.foam != FoamDetail::CrestColour);
  m.setKeyword(WaterShader::kFoamDense, _quality.foam == FoamDetail::DenseFoam);
  m.setKeyword(WaterShader::kEffectsMap, _quality.effectsMap);
  m.setKeyword(WaterShader::kGlint, _quality.sparkleOctaves > 0);
  const glm::vec4 look = m.getVector(WaterShader::WaterLook, glm::vec4(40.0f, 1.0f, 1.0f, 1.0f));
  m.setVector(WaterShader::WaterLook,
              glm::vec4(std::max(surfaceData._waterMaxVisibility, 0.1f), look.y, look.z, look.w));
  glm::vec4 sparkle = m.getVector(WaterShader::Sparkle, glm::vec4(2.0f, 0.6f, 3000.0f, 4.0f));
  sparkle.x = float(std::clamp(_quality.sparkleOctaves, 0, 4));
  m.setVector(WaterShader::Sparkle, sparkle);
  // One grid per density, kept: a level changed back and forth builds each once.
  const SeaGridSettings grid = _quality.grid.withLodBias(_lodBias);
  auto it = std::find_if(_meshes.begin(), _meshes.end(),
                         [&](const auto& e) { return e.first == grid; });
  if (it == _meshes.end()) {
    _meshes.emplace_back(grid, SeaGrid::mesh(grid));
    it = _meshes.end() - 1;
  }
  _renderer->setMesh(it->second);
  resources.defaultWaterMeshes.clear();
  for (const auto& [grid, mesh] : _meshes) resources.defaultWaterMeshes.push_back(mesh);
  applyReflection();
}

engine::render::PlanarReflection* Water::planarReflection() const {
  engine::SceneObject* o = _mirrorObject.get();
  return o ? o->getComponent<engine::render::PlanarReflection>() : nullptr;
}

void Water::applyReflection() {
  const bool planar = _quality.planarReflection &&
                      settingsData.refType == Data::ReflectionType::PlanarReflection;
  _material->setKeyword(WaterShader::kPlanarReflection, planar);
  engine::render::PlanarReflection* mirror = planarReflection();
  if (!planar) {
    if (mirror) mirror->setEnabled(false);
    return;
  }
  if (!mirror) {
    // An object of its own: the sea's object jumps to each camera, the mirror's view must not.
    engine::SceneObject& o = runtime().createObject("Sea Reflection");
    _mirrorObject = &o;
    mirror = &o.addComponent<engine::render::PlanarReflection>();
  }
  const Data::PlanarReflectionSettings& p = settingsData.planarSettings;
  mirror->planeHeight = 0.0f;
  mirror->clipOffset = std::max(p.clipOffset, 0.0f);
  mirror->resolutionDivisor = std::clamp(p.resolutionDivisor, 1, 8);
  // Never the sea itself (it would hide everything under its mirrored self).
  mirror->cullingMask = p.reflectScenery ? ~(1u << object().layer()) : 0u;
  mirror->receiverMask = 1u << object().layer();  // only the sea reads it
  mirror->setEnabled(true);
}

void Water::setWaveUniforms() {
  const WaveModel::Uniforms u = WaveModel::uniforms(_waves, shaderWaveCount(),
                                                     GerstnerWavesJobs::ViewOrigin(runtime()));
  engine::render::Material& m = *_material;
  for (int i = 0; i < WaveModel::kMaxWaves; ++i) {
    m.setVector(engine::render::propertyId(WaveModel::waveUniformName(i)), u.wave[i]);
    m.setVector(engine::render::propertyId(WaveModel::shapeUniformName(i)), u.shape[i]);
  }
  m.setFloat(WaterShader::WaveCount, u.count);
  m.setFloat(WaterShader::WaveAmplitude, u.amplitudeSum);
  m.setVector(WaterShader::WaveView, u.view);
  // Each wave squeezes calm water by up to steepness * k * a at its crests; when all of them
  // meet the crest is as sharp as this sea gets. Such meetings are rare: foam is full at 70 %.
  float squeeze = 0.0f;
  for (int i = 0; i < shaderWaveCount(); ++i) {
    const GerstnerWave& w = _waves[size_t(i)];
    squeeze += w.steepness * w.number() * w.amplitude;
  }
  m.setFloat(WaterShader::FoamSqueeze, squeeze > 0.0f ? 1.0f / (0.7f * squeeze) : 0.0f);
}

void Water::prepareCamera(engine::Camera& camera) {
  if (!_built) rebuild();
  if (const float bias = WaterQuality::currentLodBias(Utilities::Utility::of(runtime())); bias != _lodBias) {
    _lodBias = bias;  // the settings' detail control, shown from this frame
    if (_lookBuilt) applyLook();
  }
  if (!_lookBuilt) buildLook();
  // Placed here as well as by the aligner's own hook: that one is missed when the renderer
  // came after the scene was built.
  _align->UpdatePosition(camera);
  // Every camera of a frame sees the same waves: the main camera's view origin, the frame's
  // game time (the shader's wr_Time).
  setWaveUniforms();
}

}  // namespace WaterSystem
