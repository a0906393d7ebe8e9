#pragma once
// Keeps an object riding the sea's waves while enabled: its height follows the surface
// under it, and it rocks gently with the slope.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Skerry {

class Floater : public engine::Component {
 public:
  float draft = 0.1f;    // [Units: m] how deep it sits
  float rocking = 0.6f;  // [Limit: 0..1] how much it tilts with the waves

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  glm::quat _rest{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Skerry
