#pragma once
// Keeps an object riding the sea's waves while enabled: each frame it hands its (x, z) to the
// wave sampler and sits `draft` below the surface the sampler found there, tilted with the
// surface as much as `rocking` says. The sampler answers a frame late (for the point of the
// frame before, at the time of this frame), so a floater carried elsewhere catches up a frame
// later; with no sea, or before its first answer, it stays where it is.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Skerry {

class Floater : public engine::Component {
 public:
  float draft = 0.1f;    // [Units: m] how deep it sits
  float rocking = 0.6f;  // [Limit: 0..1] the share of the water's tilt it takes

 protected:
  void onStart() override;
  void onLateUpdate() override;
  void onDestroy() override;

 private:
  glm::quat _rest{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Skerry
