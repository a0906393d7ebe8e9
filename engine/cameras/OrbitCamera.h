#pragma once
// Orbits its object around a target with the mouse: dragging with the primary button turns
// it (right/left: yaw, up/down: pitch), the wheel zooms. Runs in onLateUpdate, so a virtual
// camera on the same object without a follow target shows the orbit.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::cameras {

class OrbitCamera : public Component {
 public:
  ObjectHandle target;                       // empty: orbits `pivot`
  glm::vec3 pivot{0.0f};                     // [Units: m, world]
  glm::vec3 targetOffset{0.0f, 1.0f, 0.0f};  // [Units: m, world] above the target's origin
  float distance = 10.0f;                    // [Units: m] [Limit: minDistance..maxDistance]
  float minDistance = 2.0f;                  // [Units: m] [Limit: > 0]
  float maxDistance = 60.0f;                 // [Units: m] [Limit: >= minDistance]
  float yaw = 0.0f;                          // [Units: degrees] 0 looks along +z
  float pitch = 20.0f;                       // [Units: degrees] positive looks down
  float minPitch = -10.0f;                   // [Units: degrees] [Limit: > -90]
  float maxPitch = 80.0f;                    // [Units: degrees] [Limit: < 90, >= minPitch]
  float degreesPerPixel = 0.25f;             // [Units: degrees/px] [Limit: any; negative inverts]
  float zoomPerNotch = 1.0f;                 // [Units: m per wheel notch] [Limit: >= 0]

  // One step of input: a drag (pixels, y down) and wheel notches (+ zooms in).
  void applyInput(glm::vec2 dragPixels, float scrollNotches);
  glm::vec3 focusPoint() const;
  void place();  // puts the object on the orbit, looking at the focus point

 protected:
  void onLateUpdate() override;
};

}  // namespace engine::cameras
