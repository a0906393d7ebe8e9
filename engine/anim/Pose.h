#pragma once
// A pose of a rig: for every joint, a rotation and an offset relative to its rest placement
// (identity and zero leave the joint at rest).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::anim {

struct JointPose {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 offset{0.0f};  // [Units: m] in the parent's frame
};

class Pose {
 public:
  void resize(size_t jointCount) { joints_.resize(jointCount); }
  size_t size() const { return joints_.size(); }
  void setRest();
  JointPose& operator[](size_t i) { return joints_[i]; }
  const JointPose& operator[](size_t i) const { return joints_[i]; }

  // This pose := a blended toward b by weight (0: a, 1: b). All three have the same size.
  void blend(const Pose& a, const Pose& b, float weight);

 private:
  std::vector<JointPose> joints_;
};

}  // namespace engine::anim
