#pragma once
// A procedural clip: keyframed local rotations and offsets of named joints over time, relative
// to each joint's rest placement. Between keys the motion eases in and out (smoothstep), so a
// few keys give a natural swing.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Pose.h"

namespace engine::anim {

class AnimationClip {
 public:
  // [Units: s] [Limit: > 0] length; a looping clip wraps from its last key back to its first.
  AnimationClip(std::string name, float length, bool looping);

  // One key of a joint: Euler degrees (applied z, x, y as everywhere) and an offset in metres.
  // Keys may be added in any order; a key at the same time replaces the old one.
  AnimationClip& key(std::string_view joint, float time, const glm::vec3& eulerDegrees,
                     const glm::vec3& offset = glm::vec3(0.0f));

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool looping() const { return looping_; }
  size_t trackCount() const { return tracks_.size(); }
  const std::string& trackJoint(size_t track) const { return tracks_[track].joint; }
  // The track's pose at `time` (wrapped when looping, else clamped to the clip).
  JointPose sample(size_t track, float time) const;

 private:
  struct Key {
    float time;
    JointPose pose;
  };
  struct Track {
    std::string joint;
    std::vector<Key> keys;
  };

  std::string name_;
  float length_;
  bool looping_;
  std::vector<Track> tracks_;
};

}  // namespace engine::anim
