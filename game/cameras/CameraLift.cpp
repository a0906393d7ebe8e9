/*
 * Rewrites only the local height, in the late update; x and z stay as they are.
 */
#include "game/cameras/CameraLift.h"

namespace Utilities {

void CameraLift::onLateUpdate() {
  const engine::SceneObject* m = model.get();
  const float rise = m ? m->transform().localPosition().y : 0.0f;
  glm::vec3 p = transform().localPosition();
  // With the defaults, a model 2 m up gives 1.2 + 0.8 * 2 = 2.8 m.
  p.y = baseHeight + share * rise;
  transform().setLocalPosition(p);
}

}  // namespace Utilities
