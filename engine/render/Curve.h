#pragma once
// A number over a 0..1 parameter: keys sorted by time, linear between them, the end keys held
// beyond them. No keys: 1 (a neutral multiplier).
#include <vector>

namespace engine::render {

class Curve {
 public:
  struct Key {
    float time;  // [Limit: 0..1]
    float value;
  };

  Curve() = default;
  Curve(float constant);
  Curve(float start, float end);
  explicit Curve(std::vector<Key> keys);

  float evaluate(float t) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine::render
