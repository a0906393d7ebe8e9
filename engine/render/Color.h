#pragma once
// Colours are sRGB values in 0..1 as written in the art direction; the pipeline blends them
// as they are (no linear-light conversion), so a colour read back from a frame matches the
// colour written here.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::render {

// 0xRRGGBB with an alpha in 0..1.
constexpr glm::vec4 hexColor(uint32_t rgb, float alpha = 1.0f) {
  return glm::vec4(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                   float(rgb & 0xff) / 255.0f, alpha);
}

}  // namespace engine::render
