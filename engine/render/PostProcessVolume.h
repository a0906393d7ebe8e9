#pragma once
// A global post-processing volume: its profile is applied in proportion to its weight (0 none,
// 1 fully). Volumes blend in increasing priority, each moving the result toward its own
// values by its weight.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/PostProcessProfile.h"

namespace engine::render {

class PostProcessVolume : public Component {
 public:
  std::shared_ptr<PostProcessProfile> profile;
  float weight = 1.0f;  // [Limit: 0..1]
  float priority = 0.0f;

  // The blend of the given volumes (enabled ones on active objects), from neutral.
  static PostProcessSettings blend(const std::vector<PostProcessVolume*>& volumes);
  static PostProcessSettings evaluate(Runtime& runtime);
};

}  // namespace engine::render
