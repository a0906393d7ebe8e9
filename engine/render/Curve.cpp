#include "engine/render/Curve.h"

#include <algorithm>

namespace engine::render {

Curve::Curve(float constant) : keys_{{0.0f, constant}} {}
Curve::Curve(float start, float end) : keys_{{0.0f, start}, {1.0f, end}} {}
Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 1.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      const float span = b.time - a.time;
      return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
  }
  return keys_.back().value;
}

}  // namespace engine::render
