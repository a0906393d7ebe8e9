#pragma once
// A colour over a 0..1 parameter (a particle's life, a line's length): keys sorted by time,
// linear between them, the end keys held beyond them. No keys: white.
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

class Gradient {
 public:
  struct Key {
    float time;  // [Limit: 0..1]
    glm::vec4 color;
  };

  Gradient() = default;
  Gradient(const glm::vec4& single);
  Gradient(const glm::vec4& start, const glm::vec4& end);
  explicit Gradient(std::vector<Key> keys);

  glm::vec4 evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine::render
