#pragma once
// A number over a 0..1 parameter: keys sorted by time, linear between them (or eased in and out
// of each key, as keys with flat tangents are), the end keys held beyond them. No keys: 1 (a
// neutral multiplier).
#include <vector>

namespace engine::render {

class Curve {
 public:
  struct Key {
    float time;  // [Limit: 0..1]
    float value;
  };

  enum class Interpolation { Linear, Flat };

  Curve() = default;
  Curve(float constant);
  Curve(float start, float end);
  explicit Curve(std::vector<Key> keys, Interpolation interpolation = Interpolation::Linear);

  float evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }
  Interpolation interpolation() const { return interpolation_; }

 private:
  std::vector<Key> keys_;
  Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace engine::render
