#pragma once
// Where a camera is, where it looks and how wide: what virtual cameras produce and what the
// director blends and writes to the real camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::cameras {

struct CameraPose {
  glm::vec3 position{0.0f};                    // [Units: m, world]
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
  float fieldOfView = 60.0f;                   // [Units: degrees, vertical] [Limit: 1..179]

  // From a (weight 0) to b (weight 1): position and field of view linearly, rotation along
  // the shortest arc.
  static CameraPose blend(const CameraPose& a, const CameraPose& b, float weight);
};

}  // namespace engine::cameras
