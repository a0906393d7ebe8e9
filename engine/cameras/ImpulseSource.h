#pragma once
// Makes shakes: generateImpulse starts one at this object's position; every ImpulseListener
// feels it (weaker with distance when a radius is set). A strength jitters the view on its
// own axes; a velocity throws it along the velocity's world direction, as strong as it is long.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::cameras {

class ImpulseSource : public Component {
 public:
  float duration = 0.4f;                     // [Units: s] [Limit: > 0]
  glm::vec3 amplitude{0.15f, 0.15f, 0.05f};  // [Units: m per unit strength] camera frame
  float rotationAmplitude = 0.8f;            // [Units: degrees per unit strength]
  float frequency = 15.0f;                   // [Units: Hz] [Limit: > 0]
  float radius = 0.0f;                       // [Units: m] [Limit: >= 0; 0: felt everywhere]

  void generateImpulse(float strength = 1.0f);
  void generateImpulse(glm::vec3 velocity);

 private:
  void emit(float strength, glm::vec3 direction);
};

}  // namespace engine::cameras
