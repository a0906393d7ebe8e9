#pragma once
// Keeps a camera target at the height of the craft's model, so that the cameras rise with
// a jump instead of losing the craft out of the top of the picture.
#include "engine/core/Component.h"

namespace Utilities {

class CameraLift : public engine::Component {
 public:
  engine::ObjectHandle model;  // the jet-ski model whose local height to follow
  float baseHeight = 1.2f;     // [Units: m] above the craft at rest
  float share = 0.8f;          // [Limit: 0..1] how much of the model's rise to follow

 protected:
  void onLateUpdate() override;
};

}  // namespace Utilities
