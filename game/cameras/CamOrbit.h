#pragma once
// Mouse orbit and zoom for a camera: right button drag orbits around the target, the
// scroll wheel zooms the main camera's field of view.
#include "engine/core/Component.h"

namespace Utilities {

class CamOrbit : public engine::Component {
 public:
  engine::ObjectHandle target;
  float xSpeed = 4.0f;        // [Units: degrees per unit of "Mouse X"]
  float distance = 5.0f;      // not read
  float minFov = 35.0f;       // [Units: degrees]
  float maxFov = 100.0f;      // [Units: degrees]
  float sensitivity = 17.0f;  // [Units: degrees per unit of scroll]

 protected:
  void onFixedStep() override;
};

}  // namespace Utilities
