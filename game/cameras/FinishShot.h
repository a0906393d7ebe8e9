#pragma once
// Moves a virtual camera to its own place for the finish. The idle camera films the
// count-down from just ahead of the rider, low; after the finish the field comes past it
// along the same line, so from then on it films from higher up, where no racer runs through
// the lens.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Utilities {

class FinishShot : public engine::Component {
 public:
  // [Units: m, in the follow target's frame] the camera's follow offset from the finish on
  glm::vec3 finishOffset{4.0f, 5.0f, 7.0f};

 protected:
  void onStart() override;

 private:
  void ONRaceEnded();
};

}  // namespace Utilities
