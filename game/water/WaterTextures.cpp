/*
 * Bakes gradients, a curve and a cell-noise foam pattern into RGBA byte textures on the CPU. Ramps
 * and curves are sampled at the same even steps, with both ends of 0..1 hit exactly; the water
 * colour is first summed into a temporary gradient and then goes through the ramp path. The foam
 * takes the gap between the two nearest cell points at two scales and turns small gaps into bright
 * rims.
 */
#include "game/water/WaterTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace WaterSystem {

namespace {

uint8_t toByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

glm::vec2 cellPoint(int x, int y, uint32_t salt) {
  uint32_t h = uint32_t(x) * 1597334677u ^ uint32_t(y) * 3812015801u ^ salt;
  h = (h ^ (h >> 16)) * 0x7feb352du;
  h = (h ^ (h >> 15)) * 0x846ca68bu;
  h ^= h >> 16;
  return {float(h & 0xffffu) / 65535.0f, float(h >> 16) / 65535.0f};
}

// Distances from p (in cells, within [0, cells)) to the nearest and second-nearest jittered
// cell point, the cells wrapping around so that the pattern tiles.
glm::vec2 nearestTwo(glm::vec2 p, int cells, uint32_t salt) {
  const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
  float d1 = 1e9f, d2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = cx + dx, y = cy + dy;
      // The hash takes the wrapped cell but the position keeps the unwrapped one: with 6 cells, x
      // = -1 borrows cell 5's jitter yet lies left of cell 0. That makes opposite edges match.
      const glm::vec2 at = glm::vec2(float(x), float(y)) +
                           0.15f + 0.7f * cellPoint((x % cells + cells) % cells,
                                                    (y % cells + cells) % cells, salt);
      const float d = glm::length(at - p);
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  return {d1, d2};
}

}  // namespace

std::shared_ptr<engine::render::Texture> WaterTextures::ramps(
    std::span<const engine::render::Gradient> rows) {
  // No rows still gives a valid texture: one row of opaque white.
  const int h = std::max(int(rows.size()), 1);
  std::vector<uint8_t> rgba(size_t(kRampWidth) * size_t(h) * 4, 255);
  for (size_t row = 0; row < rows.size(); ++row)
    for (int i = 0; i < kRampWidth; ++i) {
      const glm::vec4 c = rows[row].evaluate(float(i) / float(kRampWidth - 1));
      uint8_t* px = &rgba[(row * kRampWidth + size_t(i)) * 4];
      px[0] = toByte(c.x);
      px[1] = toByte(c.y);
      px[2] = toByte(c.z);
      px[3] = toByte(c.w);
    }
  auto t = std::make_shared<engine::render::Texture>(kRampWidth, h, std::move(rgba));
  // Repeating would blend the last texel into the first at the row's ends.
  t->wrap = engine::render::TextureWrap::Clamp;
  return t;
}

std::shared_ptr<engine::render::Texture> WaterTextures::waterColour(
    const engine::render::Gradient& absorption, const engine::render::Gradient& scatter,
    const glm::vec4& sand) {
  std::vector<engine::render::Gradient::Key> keys;
  // Keys sit at the very positions ramps() samples, so the sum is taken per texel.
  for (int i = 0; i < kRampWidth; ++i) {
    const float t = float(i) / float(kRampWidth - 1);
    glm::vec4 c = scatter.evaluate(t) + sand * absorption.evaluate(t);
    c.w = 1.0f;
    keys.push_back({t, c});
  }
  const engine::render::Gradient row(std::move(keys));
  return ramps({&row, 1});
}

std::shared_ptr<engine::render::Texture> WaterTextures::curve(const engine::render::Curve& c) {
  std::vector<uint8_t> rgba(size_t(kRampWidth) * 4, 255);
  for (int i = 0; i < kRampWidth; ++i) {
    const uint8_t v = toByte(c.evaluate(float(i) / float(kRampWidth - 1)));
    rgba[size_t(i) * 4] = rgba[size_t(i) * 4 + 1] = rgba[size_t(i) * 4 + 2] = v;
  }
  auto t = std::make_shared<engine::render::Texture>(kRampWidth, 1, std::move(rgba));
  t->wrap = engine::render::TextureWrap::Clamp;
  return t;
}

std::shared_ptr<engine::render::Texture> WaterTextures::foamPattern(int size) {
  size = std::max(size, 8);
  constexpr int kCoarse = 6, kFine = 14;
  std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec2 uv = (glm::vec2(float(x), float(y)) + 0.5f) / float(size);
      // Rims where two cells meet: the lace of foam between bubbles.
      const glm::vec2 coarse = nearestTwo(uv * float(kCoarse), kCoarse, 0x51ed27u);
      const glm::vec2 fine = nearestTwo(uv * float(kFine), kFine, 0x9e3779b9u);
      // 1 where both points are equally near, 0 from a gap of 0.35: distances 0.4 and 0.47 give 1
      // - 0.07 / 0.35 = 0.8.
      const float rimCoarse = 1.0f - std::clamp((coarse.y - coarse.x) / 0.35f, 0.0f, 1.0f);
      const float rimFine = 1.0f - std::clamp((fine.y - fine.x) / 0.3f, 0.0f, 1.0f);
      // Patches: the coarse cells' centres thin out, so foam comes in streaks and gaps.
      const float patch = std::clamp(coarse.x * 1.6f, 0.0f, 1.0f);
      const float v = std::clamp(0.55f * rimCoarse + 0.45f * rimFine * (0.4f + 0.6f * patch) +
                                     0.2f * patch,
                                 0.0f, 1.0f);
      uint8_t* px = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      px[0] = px[1] = px[2] = toByte(v);
    }
  auto t = std::make_shared<engine::render::Texture>(size, size, std::move(rgba));
  t->wrap = engine::render::TextureWrap::Repeat;
  // The sea's vertex stage reads this pattern at mip level 1 and above.
  t->mipmaps = true;
  return t;
}

}  // namespace WaterSystem
