#pragma once
// Keeps its object on a target's position every frame (not its rotation): a marker, a sign
// or a camera anchor that travels with a boat but stays upright.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Skerry {

class BoatPlaceholder : public engine::Component {
 public:
  engine::ObjectHandle target;  // scene value (empty: stays put)

 protected:
  void onUpdate() override;
};

}  // namespace Skerry
