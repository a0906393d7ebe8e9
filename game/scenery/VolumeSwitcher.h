#pragma once
// The nitro look: fades a post-processing volume in while the player's boost runs and out
// after it, and cuts it at once when the craft hits an obstacle.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::render {
class PostProcessVolume;
}

namespace Utilities {

class VolumeSwitcher : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 0.15f;  // [Units: s] with the boost's own rise
  static constexpr float kFadeOutSeconds = 0.5f;  // [Units: s] after the boost has ended

  void ONNitrousActivate(bool isActive);
  void ObstacleHit(glm::vec3 position);

 protected:
  void onStart() override;

 private:
  engine::Routine VolumeSwitchRoutine(bool isActive);

  engine::render::PostProcessVolume* _nitroVolume = nullptr;  // on child 1
  engine::RoutineHandle _speedRoutine;  // the one switch routine that writes the weight
};

}  // namespace Utilities
