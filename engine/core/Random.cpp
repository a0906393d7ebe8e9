#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/MathConstants.h"

namespace engine {

Random::Random(uint32_t seed) : engine_(seed) {}

void Random::seed(uint32_t seed) {
  engine_.seed(seed);
}

std::string Random::state() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

bool Random::setState(const std::string& text) {
  std::istringstream in(text);
  std::mt19937 read;
  in >> read;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  engine_ = read;
  return true;
}

uint32_t Random::nextUInt() {
  return static_cast<uint32_t>(engine_());
}

float Random::mapToRange(uint32_t k24, float a, float b) {
  if (k24 == 0) return a;
  if (k24 >= kMax24) return b;
  // Double keeps b - a exact for any pair of floats; the clamp stops the final rounding to
  // float from stepping outside the range.
  double t = static_cast<double>(k24) / static_cast<double>(kMax24);
  double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
  float f = static_cast<float>(v);
  return std::clamp(f, std::min(a, b), std::max(a, b));
}

float Random::range(float a, float b) {
  return mapToRange(nextUInt() >> 8, a, b);
}

float Random::value() {
  return range(0.0f, 1.0f);
}

int Random::range(int a, int b) {
  if (a == b) return a;
  const bool mirrored = b < a;
  const uint64_t span = mirrored ? static_cast<uint64_t>(static_cast<int64_t>(a) - b)
                                 : static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Reject the top sliver of 2^32 that does not divide evenly by span, so the modulo
  // below favours no value.
  const uint64_t limit = (uint64_t{1} << 32) / span * span;
  uint64_t x;
  do {
    x = nextUInt();
  } while (x >= limit);
  const auto offset = static_cast<int64_t>(x % span);
  return static_cast<int>(mirrored ? a - offset : a + offset);
}

glm::vec3 Random::insideUnitSphere() {
  // Rejection in the enclosing cube is uniform by volume; a uniform radius would crowd the
  // centre.
  for (;;) {
    glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  // Uniform height and angle give a uniform surface (the sphere-cylinder area identity).
  float z = range(-1.0f, 1.0f);
  float phi = range(0.0f, 2.0f * math::kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Random& globalRandom() {
  static Random instance;
  return instance;
}

void seedGlobalRandom(uint32_t seed) {
  globalRandom().seed(seed);
}

}  // namespace engine
