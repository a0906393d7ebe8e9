/*
 * Keeps colour keys in ascending time and blends the two on either side of the parameter.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine::render {

Gradient::Gradient(const glm::vec4& single) : keys_{{0.0f, single}} {}
Gradient::Gradient(const glm::vec4& start, const glm::vec4& end)
    : keys_{{0.0f, start}, {1.0f, end}} {}
// Keys built every frame (a ribbon's) come in order: only out-of-order keys pay for the sort.
Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
  // The scan in evaluate relies on this order; the stable sort leaves keys of equal time as they
  // were given.
  if (!std::is_sorted(keys_.begin(), keys_.end(), earlier))
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

glm::vec4 Gradient::evaluate(float t) const {
  if (keys_.empty()) return glm::vec4(1.0f);
  if (t <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    // The first key not before t closes the segment: keys at 0.2 and 0.6 with t = 0.3 give a
    // weight of 0.25.
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      const float span = b.time - a.time;
      return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys_.back().color;
}

}  // namespace engine::render
