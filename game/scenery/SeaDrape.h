#pragma once
// Keeps a material draped on the drawn sea: before each camera renders, after the sea has set
// its own, the sea's wave uniforms (and its rest height as "_WaterLevel") are copied into the
// material, so a shader built on WaveModel::glsl() moves its vertices with the same waves at
// the same moment as the sea's. The wake lines' material rides on it.
#include <memory>

#include "engine/core/Component.h"
#include "game/scenery/CameraHooks.h"

namespace engine::render {
class Material;
}

namespace Skerry {

class SeaDrape : public engine::Component {
 public:
  std::shared_ptr<engine::render::Material> material;

  // What the before-camera hook does: copies the sea's current wave uniforms (nothing when
  // the level has no sea).
  void Drape();

 protected:
  void onEnable() override;
  void onPresent() override;
  void onDisable() override;

 private:
  CameraHooks _hooks;
};

}  // namespace Skerry
