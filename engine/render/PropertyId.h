#pragma once
// Material and shader properties are addressed by an id computed once from the name: 32-bit
// FNV-1a, stable across runs and builds, so ids can be cached in constants. The GL backend
// hashes the names of a program's uniforms the same way to find their locations.
#include <cstdint>
#include <string_view>

namespace engine::render {

using PropertyId = uint32_t;

constexpr PropertyId propertyId(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace engine::render
