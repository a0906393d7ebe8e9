/*
 * Copies the sea material's wave uniforms into `material` from a camera hook that is attached on
 * enable, requested again each frame and detached on disable.
 */
#include "game/scenery/SeaDrape.h"

#include <array>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "game/scenery/WakeShader.h"
#include "game/water/Water.h"
#include "game/water/WaterShader.h"
#include "game/water/WaveModel.h"

namespace Skerry {

namespace {

using engine::render::PropertyId;
using WaterSystem::WaveModel;

// Entry i of both arrays belongs to wave i.
struct WaveIds {
  std::array<PropertyId, WaveModel::kMaxWaves> wave{};
  std::array<PropertyId, WaveModel::kMaxWaves> shape{};
  WaveIds() {
    for (int i = 0; i < WaveModel::kMaxWaves; ++i) {
      wave[size_t(i)] = engine::render::propertyId(WaveModel::waveUniformName(i));
      shape[size_t(i)] = engine::render::propertyId(WaveModel::shapeUniformName(i));
    }
  }
};

}  // namespace

void SeaDrape::Drape() {
  // Without a material or a sea nothing is written, so earlier values stay.
  if (!material) return;
  const auto* sea = runtime().findComponent<WaterSystem::Water>();
  if (!sea) return;
  // Built on the first call that gets this far, then shared by every SeaDrape, so the names are
  // looked up only once.
  static const WaveIds ids;
  const engine::render::Material& from = sea->material();
  // Copies all kMaxWaves slots, whatever the wave count, so none keeps stale values.
  for (size_t i = 0; i < ids.wave.size(); ++i) {
    material->setVector(ids.wave[i], from.getVector(ids.wave[i]));
    material->setVector(ids.shape[i], from.getVector(ids.shape[i]));
  }
  using WaterSystem::WaterShader;
  material->setFloat(WaterShader::WaveCount, from.getFloat(WaterShader::WaveCount));
  material->setFloat(WaterShader::WaveAmplitude, from.getFloat(WaterShader::WaveAmplitude));
  material->setVector(WaterShader::WaveView, from.getVector(WaterShader::WaveView));
  // The rest height comes from the sea's transform, not its material.
  material->setFloat(WakeShader::WaterLevel, sea->transform().position().y);
}

void SeaDrape::onEnable() {
  _hooks.attach(runtime(), [this](engine::Camera&) { Drape(); });
}

void SeaDrape::onPresent() {
  _hooks.attach(runtime(), [this](engine::Camera&) { Drape(); });
}

void SeaDrape::onDisable() {
  // The hook's lambda captures `this`, so it must not outlive the component.
  _hooks.detach();
}

}  // namespace Skerry
