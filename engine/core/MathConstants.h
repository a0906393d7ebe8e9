#pragma once
// Pi, once for the whole tree. Math.h includes it; code that needs no vectors (the sound
// synthesiser) includes this alone.
#include <numbers>

namespace engine::math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr double kPiD = std::numbers::pi;  // for sums in double (synthesis, tests)

}  // namespace engine::math
