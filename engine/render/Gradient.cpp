/*
 * Finds the first key at or after t and mixes from the key before it, relying on the time order
 * set up at construction.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine::render {

Gradient::Gradient(const glm::vec4& single) : keys_{{0.0f, single}} {}
Gradient::Gradient(const glm::vec4& start, const glm::vec4& end)
    : keys_{{0.0f, start}, {1.0f, end}} {}
Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so two keys at one time keep their given order and form a hard colour edge.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

glm::vec4 Gradient::evaluate(float t) const {
  if (keys_.empty()) return glm::vec4(1.0f);
  if (t <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      const float span = b.time - a.time;
      // Alpha is mixed like the other channels.
      return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys_.back().color;
}

}  // namespace engine::render
