#pragma once
// The layers the course and the racers use (physics, and what a camera draws).
#include <cstdint>

namespace content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kWater = 4;     // the sea's surface (left out of its own reflection)
inline constexpr int kSide = 8;      // invisible walls along the course edges
inline constexpr int kOpponent = 9;  // the computer racers' bodies
inline constexpr int kPlayer = 10;   // the player's craft

inline constexpr uint32_t mask(int layer) {
  return 1u << layer;
}

}  // namespace content::layers
