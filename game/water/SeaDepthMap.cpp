/*
 * Bakes a depth texture from land outlines and reads it back on the CPU. build takes each texel
 * centre's distance to the nearest polygon, turns it into a depth through depthAt and stores that
 * in the red byte; sample undoes the scaling and blends four texels. Both rely on the same rect,
 * row order and kDepthScale, so a change to the layout in one has to be made in the other.
 */
#include "game/water/SeaDepthMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Texture.h"

namespace WaterSystem {

namespace {

// Distance from p to a convex polygon (0 inside).
float distanceTo(const std::vector<glm::vec2>& corners, glm::vec2 p) {
  const size_t n = corners.size();
  // Too few corners to enclose an area: the huge distance never wins the min in build, so such an
  // outline adds no land.
  if (n < 3) return std::numeric_limits<float>::max();
  float best = std::numeric_limits<float>::max();
  bool inside = true;
  float winding = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % n];
    const glm::vec2 ab = b - a, ap = p - a;
    const float len2 = glm::dot(ab, ab);
    // u is the position of the closest point along the edge, held to its two ends; an edge of zero
    // length is measured from its corner.
    const float u = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(ap - u * ab));
    // Inside a convex polygon every edge sees p on the same side.
    const float side = ab.x * ap.y - ab.y * ap.x;
    // A point exactly in line with an edge lies on neither side of it, so that edge has no say in
    // the inside test.
    if (side != 0.0f) {
      if (winding == 0.0f) winding = side;
      if ((side > 0.0f) != (winding > 0.0f)) inside = false;
    }
  }
  return inside ? 0.0f : best;
}

struct Box {
  glm::vec2 min, max;
};

}  // namespace

float SeaDepthMap::depthAt(float distance, const SeaDepthProfile& profile) {
  if (distance <= 0.0f) return 0.0f;
  const float x = std::clamp(distance / std::max(profile.shelfWidth, 1e-3f), 0.0f, 1.0f);
  // Gentle off the beach, steepest mid-shelf, levelling out into the open sea.
  const float s = x * x * (3.0f - 2.0f * x);
  // With the default profile, 12.5 m out gives x = 0.25, s = 0.15625 and a depth of about 6.6 m.
  return profile.shoreDepth + (profile.openDepth - profile.shoreDepth) * s;
}

SeaDepthMap SeaDepthMap::build(glm::vec2 min, glm::vec2 max,
                               std::span<const std::vector<glm::vec2>> land,
                               const SeaDepthProfile& profile, float texelSize, int maxTexels) {
  SeaDepthMap out;
  const glm::vec2 size = glm::max(max - min, glm::vec2(1.0f));
  const float step = std::max(texelSize, 1e-2f);
  const int cap = std::max(maxTexels, 2);
  // A width of 101 m at 2 m per texel rounds up to 51 texels, which then share the whole width at
  // about 1.98 m each.
  const int w = std::clamp(int(std::ceil(size.x / step)), 2, cap);
  const int h = std::clamp(int(std::ceil(size.y / step)), 2, cap);
  out.rect = glm::vec4(min, size);
  // Only land within a shelf of a texel can make it shallower than the open sea.
  std::vector<Box> reach;
  for (const std::vector<glm::vec2>& poly : land) {
    Box b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(-std::numeric_limits<float>::max())};
    for (const glm::vec2& c : poly) {
      b.min = glm::min(b.min, c);
      b.max = glm::max(b.max, c);
    }
    b.min -= glm::vec2(profile.shelfWidth);
    b.max += glm::vec2(profile.shelfWidth);
    reach.push_back(b);
  }
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const glm::vec2 p = min + glm::vec2((float(i) + 0.5f) / float(w), (float(j) + 0.5f) / float(h)) * size;
      // Starting at the shelf width yields openDepth wherever no land is in reach.
      float distance = profile.shelfWidth;
      for (size_t k = 0; k < land.size(); ++k) {
        const Box& b = reach[k];
        if (p.x < b.min.x || p.x > b.max.x || p.y < b.min.y || p.y > b.max.y) continue;
        distance = std::min(distance, distanceTo(land[k], p));
      }
      const float depth = depthAt(distance, profile);
      uint8_t* px = &rgba[(size_t(j) * size_t(w) + size_t(i)) * 4];
      // With a scale of 40 m, a depth of 20.2 m is stored as 129 and reads back as about 20.24 m;
      // one step is about 0.16 m.
      px[0] = uint8_t(std::lround(std::clamp(depth / kDepthScale, 0.0f, 1.0f) * 255.0f));
      px[1] = px[2] = 0;
      px[3] = 255;
    }
  out.texture = std::make_shared<engine::render::Texture>(w, h, std::move(rgba));
  out.texture->filter = engine::render::TextureFilter::Linear;
  out.texture->wrap = engine::render::TextureWrap::Clamp;
  return out;
}

float SeaDepthMap::sample(glm::vec2 xz) const {
  if (!texture) return kDepthScale;
  const int w = texture->width(), h = texture->height();
  // Texel centres at (i + 0.5) / w, as GL's linear filter with clamped edges.
  const glm::vec2 uv = (xz - glm::vec2(rect.x, rect.y)) / glm::vec2(rect.z, rect.w);
  const float fx = std::clamp(uv.x * float(w) - 0.5f, 0.0f, float(w - 1));
  const float fy = std::clamp(uv.y * float(h) - 0.5f, 0.0f, float(h - 1));
  const int x0 = int(fx), y0 = int(fy);
  // At the last column or row the neighbour is the texel itself, which keeps the lookup inside the
  // pixel array.
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float tx = fx - float(x0), ty = fy - float(y0);
  auto red = [&](int x, int y) {
    return float(texture->pixels()[(size_t(y) * size_t(w) + size_t(x)) * 4]) / 255.0f;
  };
  const float top = red(x0, y0) + (red(x1, y0) - red(x0, y0)) * tx;
  const float bottom = red(x0, y1) + (red(x1, y1) - red(x0, y1)) * tx;
  return (top + (bottom - top) * ty) * kDepthScale;
}

}  // namespace WaterSystem
