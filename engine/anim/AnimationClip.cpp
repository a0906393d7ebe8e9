/*
 * Stores one sorted key list per joint and blends between neighbouring keys on demand. key() finds
 * or creates the joint's track and keeps its times in order and unique, which the binary searches
 * in sample() rely on; sampling changes nothing in the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::anim {
namespace {

// The easing slows both ends: t = 0.25 gives s = 0.156, while 0.5 stays 0.5.
JointPose interpolate(const JointPose& a, const JointPose& b, float t) {
  const float s = t * t * (3.0f - 2.0f * t);
  return {math::slerp(a.rotation, b.rotation, s), glm::mix(a.offset, b.offset, s)};
}

}  // namespace

// The 1 ms floor keeps a looping clip from wrapping time by zero.
AnimationClip::AnimationClip(std::string name, float length, bool looping)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), looping_(looping) {}

AnimationClip& AnimationClip::key(std::string_view joint, float time, const glm::vec3& eulerDegrees,
                                  const glm::vec3& offset) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(),
                         [&](const Track& t) { return t.joint == joint; });
  if (it == tracks_.end()) {
    tracks_.push_back({std::string(joint), {}});
    it = tracks_.end() - 1;
  }
  // Clamped before the search, so a late key lands on the clip's end and replaces one already
  // there.
  time = std::clamp(time, 0.0f, length_);
  const Key k{time, {math::fromEuler(eulerDegrees), offset}};
  auto& keys = it->keys;
  auto at = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const Key& a, float t) { return a.time < t; });
  if (at != keys.end() && at->time == time)
    *at = k;
  else
    keys.insert(at, k);
  return *this;
}

JointPose AnimationClip::sample(size_t track, float time) const {
  const auto& keys = tracks_[track].keys;
  if (keys.empty()) return {};
  if (keys.size() == 1) return keys[0].pose;
  time = looping_ ? math::repeat(time, length_) : std::clamp(time, 0.0f, length_);

  if (time < keys.front().time || time >= keys.back().time) {
    if (!looping_) return time < keys.front().time ? keys.front().pose : keys.back().pose;
    // Across the wrap: from the last key to the first one, one clip length later.
    const float from = keys.back().time;
    // Length 2 with keys at 0.5 and 1.5: time 0.25 becomes 2.25 in the span 1.5 to 2.5, so the
    // blend is 0.75.
    const float to = keys.front().time + length_;
    const float t = time < keys.front().time ? time + length_ : time;
    const float span = to - from;
    return span <= 0.0f ? keys.front().pose
                        : interpolate(keys.back().pose, keys.front().pose, (t - from) / span);
  }
  // The branch above took times outside the keys, so `next` is never the first key nor the end,
  // and `prev` exists.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  return interpolate(prev->pose, next->pose, span > 0.0f ? (time - prev->time) / span : 1.0f);
}

}  // namespace engine::anim
