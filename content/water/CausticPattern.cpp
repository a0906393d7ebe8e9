#include "content/water/CausticPattern.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace content {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small linear congruential generator: the pattern must not depend on the game's seed.
struct Lcg {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
};

// The distance from `p` to the nearest and second-nearest point, on the unit torus.
glm::vec2 nearestTwo(const std::vector<glm::vec2>& points, glm::vec2 p) {
  float f1 = 1e9f, f2 = 1e9f;
  for (const glm::vec2& q : points) {
    glm::vec2 d = glm::abs(p - q);
    d = glm::min(d, glm::vec2(1.0f) - d);  // the shorter way round
    const float dist = glm::length(d);
    if (dist < f1) {
      f2 = f1;
      f1 = dist;
    } else if (dist < f2) {
      f2 = dist;
    }
  }
  return {f1, f2};
}

}  // namespace

std::vector<uint8_t> causticPattern(const CausticPatternSettings& s) {
  const int size = std::clamp(s.size, 8, 2048);
  const int cells = std::clamp(s.cells, 1, 256);
  Lcg random{s.seed};
  std::vector<glm::vec2> points(static_cast<size_t>(cells));
  for (glm::vec2& p : points) p = {random.next(), random.next()};
  // Whole periods across the tile keep the warp seamless.
  const float phaseA = random.next() * kTwoPi, phaseB = random.next() * kTwoPi;
  const float width = std::max(s.lineWidth, 1e-4f);
  std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec2 p((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
      p += s.warp * glm::vec2(std::sin(kTwoPi * 2.0f * p.y + phaseA) +
                                  0.5f * std::sin(kTwoPi * 3.0f * (p.x + p.y) + phaseB),
                              std::sin(kTwoPi * 2.0f * p.x + phaseB) +
                                  0.5f * std::sin(kTwoPi * 3.0f * (p.x - p.y) + phaseA));
      p -= glm::floor(p);
      const glm::vec2 f = nearestTwo(points, p);
      // Half the gap between the two nearest points: 0 on an edge between cells.
      const float edge = 0.5f * (f.y - f.x);
      const float line = std::exp2(-edge / width * edge / width);
      const float v = s.grey + (1.0f - s.grey) * line;
      const uint8_t g = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      uint8_t* px = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      px[0] = px[1] = px[2] = g;
      px[3] = 255;
    }
  return rgba;
}

}  // namespace content
