#pragma once
// The small textures the sea's shader reads, made from the sea's data at load time: its
// colour ramps and foam curve baked along a row, and a tiling foam pattern.
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"

namespace engine::render {
class Texture;
}

namespace WaterSystem {

class WaterTextures {
 public:
  static constexpr int kRampWidth = 64;

  // One row per gradient, top row first, each sampled at kRampWidth even steps over 0..1
  // (texel i at i / (kRampWidth - 1)); clamped, linear.
  static std::shared_ptr<engine::render::Texture> ramps(
      std::span<const engine::render::Gradient> rows);
  // The water's colour over depth / visibility in one row: the light the water scatters back
  // plus the sand floor seen through what the water keeps (scatter + sand * absorption).
  static std::shared_ptr<engine::render::Texture> waterColour(const engine::render::Gradient& absorption,
                                                              const engine::render::Gradient& scatter,
                                                              const glm::vec4& sand);
  // A curve's values (clamped to 0..1) in the red channel of one row.
  static std::shared_ptr<engine::render::Texture> curve(const engine::render::Curve& curve);
  // `size` x `size` texels of foam: lacy rims of cells of two sizes, 1 in the foam's cores,
  // seamless when repeated; mipmapped. From a fixed private hash: the same in every run.
  static std::shared_ptr<engine::render::Texture> foamPattern(int size = 128);
};

}  // namespace WaterSystem
