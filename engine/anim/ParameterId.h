#pragma once
// Animation parameters are addressed by an id computed once from the name: 32-bit FNV-1a,
// stable across runs and builds, so ids can be cached in constructors and level files.
#include <cstdint>
#include <string_view>

namespace engine::anim {

constexpr int parameterId(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace engine::anim
