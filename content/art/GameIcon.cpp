#include "content/art/GameIcon.h"

#include <cmath>

#include "content/art/Palette.h"
#include "content/art/Shapes2D.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec4;
using shapes::circleDistance;
using shapes::cover;
using shapes::over;
using shapes::polygonDistance;

// The palette's colours, to three places as the icon has always been painted with.
const vec4 kZenith = palette::rounded(palette::kSkyZenith);
const vec4 kHorizon = palette::rounded(palette::kSkyHorizon);
const vec4 kShallow = palette::rounded(palette::kShallowSea);
const vec4 kDeep = palette::rounded(palette::kDeepSea);
const vec4 kSun = palette::rounded(palette::kSunlight);
const vec4 kSand = palette::rounded(palette::kSand);
const vec4 kPalm = palette::rounded(palette::kPalmLeaf);
const vec4 kJetSki = palette::rounded(palette::kRacers[0]);
const vec4 kNavy = palette::kUiNavy;
const vec4 kFoam{1.0f, 1.0f, 1.0f, 0.85f};

constexpr float kHorizonY = 0.55f;

// Outlines in unit coordinates (0..1, y up), the craft heading right and a little toward us.
const vec2 kHull[] = {{0.36f, 0.30f}, {0.74f, 0.27f}, {0.90f, 0.36f},
                      {0.76f, 0.41f}, {0.50f, 0.43f}, {0.36f, 0.40f}};
const vec2 kTrim[] = {{0.37f, 0.345f}, {0.80f, 0.315f}, {0.86f, 0.345f}, {0.37f, 0.375f}};
const vec2 kSeat[] = {{0.44f, 0.42f}, {0.60f, 0.42f}, {0.58f, 0.46f}, {0.46f, 0.46f}};
const vec2 kRider[] = {{0.49f, 0.45f}, {0.58f, 0.45f}, {0.665f, 0.575f}, {0.615f, 0.615f}};
const vec2 kArm[] = {{0.62f, 0.595f}, {0.72f, 0.515f}, {0.705f, 0.495f}, {0.60f, 0.565f}};
const vec2 kBars[] = {{0.64f, 0.43f}, {0.71f, 0.52f}, {0.745f, 0.50f}, {0.68f, 0.42f}};
const vec2 kHelmet{0.655f, 0.675f};
// The wake: a spreading V of spray behind the stern, brightest along its middle.
const vec2 kWake[] = {{0.40f, 0.35f}, {0.04f, 0.47f}, {0.04f, 0.24f}};
const vec2 kWakeCore[] = {{0.40f, 0.35f}, {0.04f, 0.40f}, {0.04f, 0.31f}};

// The tile: a rounded square a little inside the frame.
float tileDistance(vec2 p) {
  const float half = 0.46f, radius = 0.17f;
  const vec2 q = glm::abs(p - vec2(0.5f)) - vec2(half - radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

vec4 shade(vec2 p, float px) {
  const float alpha = cover(tileDistance(p), px);
  if (alpha <= 0.0f) return vec4(0.0f);
  const float sky = cover(kHorizonY - p.y, px);  // 1 above the horizon
  vec4 c = glm::mix(kDeep, kShallow, std::clamp(p.y / kHorizonY, 0.0f, 1.0f));
  c = over(c, glm::mix(kHorizon, kZenith, std::clamp((p.y - kHorizonY) / 0.45f, 0.0f, 1.0f)), sky);
  // The sun's glow and disc, upper left.
  const float sun = circleDistance(p, {0.28f, 0.80f}, 0.085f);
  c = over(c, vec4(glm::vec3(kSun), 0.5f), sky * std::clamp(1.0f - sun / 0.12f, 0.0f, 1.0f));
  c = over(c, kSun, sky * cover(sun, px));
  // An island on the horizon: a sand hump under a green one.
  c = over(c, kSand, sky * cover(circleDistance(p, {0.80f, 0.50f}, 0.11f), px));
  c = over(c, kPalm, sky * cover(circleDistance(p, {0.81f, 0.52f}, 0.085f), px));
  // Swell bands on the sea.
  const float band = std::abs(std::fmod(p.y + 0.02f * std::sin(p.x * 18.0f), 0.09f) - 0.045f);
  c = over(c, vec4(1.0f, 1.0f, 1.0f, 0.18f), (1.0f - sky) * cover(band - 0.006f, px));
  c = over(c, vec4(1.0f, 1.0f, 1.0f, 0.45f), cover(polygonDistance(p, kWake), px));
  c = over(c, kFoam, cover(polygonDistance(p, kWakeCore), px));
  // The craft and rider, outlined in navy so they read at the smallest size.
  const float outline = 0.02f;
  const float hull = polygonDistance(p, kHull);
  const float helmet = circleDistance(p, kHelmet, 0.05f);
  const float rider = std::min(polygonDistance(p, kRider), polygonDistance(p, kArm));
  const float craft =
      std::min({hull, rider, helmet, polygonDistance(p, kSeat), polygonDistance(p, kBars)});
  c = over(c, kNavy, cover(craft - outline, px));
  c = over(c, kJetSki, cover(hull, px));
  c = over(c, vec4(1.0f), cover(polygonDistance(p, kTrim), px) * cover(hull, px));
  c = over(c, kJetSki, cover(rider, px));
  c = over(c, vec4(1.0f), cover(helmet, px));
  c.w = alpha;
  return c;
}

}  // namespace

std::vector<uint8_t> paintGameIcon(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float px = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const vec2 p{(x + 0.5f) * px, 1.0f - (y + 0.5f) * px};
      const vec4 c = shade(p, px);
      uint8_t* out = rgba.data() + (static_cast<size_t>(y) * size + x) * 4;
      for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
  return rgba;
}

}  // namespace content
