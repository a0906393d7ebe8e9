/*
 * Resets and blends poses joint by joint; blend loops over this pose's own size, so both inputs
 * need at least that many joints.
 */
#include "engine/anim/Pose.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::anim {

void Pose::setRest() {
  std::fill(joints_.begin(), joints_.end(), JointPose{});
}

void Pose::blend(const Pose& a, const Pose& b, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  for (size_t i = 0; i < joints_.size(); ++i) {
    joints_[i].rotation = math::slerp(a[i].rotation, b[i].rotation, w);
    joints_[i].offset = glm::mix(a[i].offset, b[i].offset, w);
  }
}

}  // namespace engine::anim
