#pragma once
// The sun: a directional light shining along its object's forward axis. The renderer uses
// the first enabled one (sun()); without any it keeps RenderSettings' default sun.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine::render {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.945f, 0.839f, 1.0f};  // sRGB; warm white #fff1d6
  float intensity = 1.0f;                       // [Limit: >= 0]

  // Unit vector from the scene toward the sun.
  glm::vec3 towardSun() const { return -transform().forward(); }

  // The scene's sun: the first enabled light on an active object, or nullptr.
  static Light* sun(Runtime& runtime);
};

inline Light* Light::sun(Runtime& runtime) {
  static thread_local std::vector<Light*> lights;  // asked every frame: no allocation
  lights.clear();
  runtime.findComponents(lights);
  for (Light* l : lights)
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace engine::render
