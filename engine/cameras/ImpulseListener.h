#pragma once
// Put next to a CameraDirector: adds the shakes felt at the camera to the pose it writes.
#include "engine/cameras/CameraPose.h"
#include "engine/core/Component.h"

namespace engine::cameras {

class ImpulseListener : public Component {
 public:
  float gain = 1.0f;  // [Limit: >= 0]
  bool shakeRotation = true;

  CameraPose apply(const CameraPose& pose) const;
};

}  // namespace engine::cameras
