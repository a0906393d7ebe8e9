#pragma once
// The physics layers the course and the racers use.
#include <cstdint>

namespace content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kSide = 8;      // invisible walls along the course edges
inline constexpr int kOpponent = 9;  // the computer racers' bodies
inline constexpr int kPlayer = 10;   // the player's craft

inline constexpr uint32_t mask(int layer) {
  return 1u << layer;
}

}  // namespace content::layers
