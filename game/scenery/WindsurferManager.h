#pragma once
// Lets a set of windsurfers bob on the waves, before, during and after the race: each frame a
// surfer below the wave surface under it climbs at 1 m/s and one above it sinks at 0.25 m/s,
// so it hovers around the wave height without snapping to it. Each surfer is sampled where it
// stood the frame before (the sampler answers a frame behind).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Skerry {

class WindsurferManager : public engine::Component {
 public:
  static constexpr float kClimbRate = 1.0f;  // [Units: m/s] toward a crest above
  static constexpr float kSinkRate = 0.25f;  // [Units: m/s] toward a trough below

  std::vector<engine::ObjectHandle> surfers;

 protected:
  void onStart() override;
  void onPresent() override;
  void onDisable() override;

 private:
  std::vector<glm::vec3> _points;  // sample points, released when disabled
  std::vector<glm::vec3> _heights;
  std::vector<glm::vec3> _normals;
  std::vector<glm::vec3> _smoothPositions;
  int32_t _guid = 0;
  bool _released = false;
};

}  // namespace Skerry
