#include "engine/render/Curve.h"

#include <algorithm>

namespace engine::render {

Curve::Curve(float constant) : keys_{{0.0f, constant}} {}
Curve::Curve(float start, float end) : keys_{{0.0f, start}, {1.0f, end}} {}
Curve::Curve(std::vector<Key> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
  // Keys built every frame (a ribbon's) come in order: only out-of-order keys pay for the sort.
  const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
  if (!std::is_sorted(keys_.begin(), keys_.end(), earlier))
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 1.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      const float span = b.time - a.time;
      if (span <= 0.0f) return b.value;
      // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25, which Flat eases to 0.15625.
      float u = (t - a.time) / span;
      // Flat tangents at both keys: a cubic that leaves and reaches each key level.
      if (interpolation_ == Interpolation::Flat) u = u * u * (3.0f - 2.0f * u);
      return a.value + (b.value - a.value) * u;
    }
  }
  return keys_.back().value;
}

}  // namespace engine::render
