#pragma once
// The guide line on the water: finds the player's craft in its trigger volume, lights the
// line up through its shared material's "_isOn" and reports riding on and off it.
#include "engine/core/Component.h"
#include "engine/render/PropertyId.h"

namespace engine::render {
class LineRenderer;
class Material;
}  // namespace engine::render

namespace Utilities {

class LineMeshCollider : public engine::Component {
 public:
  engine::render::LineRenderer* altLine = nullptr;  // scene value: gets the same points

  bool isOnLine() const { return _isOnLine; }

 protected:
  void onStart() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  engine::render::LineRenderer* _line = nullptr;
  engine::render::Material* _lineMaterial = nullptr;
  bool _isOnLine = false;
  const engine::render::PropertyId _materialBoolHash = engine::render::propertyId("_isOn");
};

}  // namespace Utilities
