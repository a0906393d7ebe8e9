#pragma once

// Seedable random numbers with hand-written distributions: std::mt19937's output is fixed by
// the standard, the std:: distributions are not, so a seed replays the same race on every
// platform and standard library.

#include <cstdint>
#include <random>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Random {
 public:
  static constexpr uint32_t kMax24 = (1u << 24) - 1;

  explicit Random(uint32_t seed = 1);
  void seed(uint32_t seed);

  // The whole state as text (the standard's own form for the engine, so the same on every
  // library), and back: a run can be taken up again exactly where another one was. False,
  // and the state unchanged, for text that is not a state.
  std::string state() const;
  bool setState(const std::string& text);

  // Raw 32-bit output of the engine.
  uint32_t nextUInt();

  // Uniform over [a, b] with both ends reachable; a > b gives a value in [b, a].
  float range(float a, float b);
  // Uniform over the half-open [a, b): never b. When b < a the range mirrors to (b, a];
  // a == b returns a.
  int range(int a, int b);
  // Uniform over [0, 1], both ends included.
  float value();

  // Uniform by volume / area inside the unit ball and disc, and on the unit sphere surface.
  glm::vec3 insideUnitSphere();
  glm::vec3 onUnitSphere();
  glm::vec2 insideUnitCircle();

  // Maps a 24-bit draw k in [0, kMax24] onto [a, b]: k = 0 gives a and k = kMax24 gives b
  // exactly, whatever rounding the arithmetic in between does.
  static float mapToRange(uint32_t k24, float a, float b);

 private:
  std::mt19937 engine_;
};

// The process-wide generator for gameplay code that has no generator of its own.
// Not thread-safe: use it from the main thread only.
Random& globalRandom();
void seedGlobalRandom(uint32_t seed);

}  // namespace engine
