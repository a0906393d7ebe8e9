#pragma once
// The game's colours, named once (the art direction's picture, in sRGB): the content draws in
// these and no other literal of them.
#include <glm/vec4.hpp>

#include "engine/render/Color.h"

namespace content::palette {

using engine::render::hexColor;

inline constexpr glm::vec4 kSkyZenith = hexColor(0x3d8fe0);
inline constexpr glm::vec4 kSkyHorizon = hexColor(0xbfe6ff);
inline constexpr glm::vec4 kDeepSea = hexColor(0x0b4f7c);
inline constexpr glm::vec4 kShallowSea = hexColor(0x1fb5c9);  // near islands and shores
inline constexpr glm::vec4 kSunlight = hexColor(0xfff1d6);
inline constexpr glm::vec4 kWhite = hexColor(0xffffff);  // foam, trims, type, the guide line
inline constexpr glm::vec4 kSand = hexColor(0xf2d7a0);
inline constexpr glm::vec4 kRock = hexColor(0x8a8f99);
inline constexpr glm::vec4 kPalmLeaf = hexColor(0x3fa34d);
// One per racer, the player's first; also on the name plates, sails and confetti.
inline constexpr glm::vec4 kRacers[] = {hexColor(0xff7a1a), hexColor(0xe63946), hexColor(0x2a9d8f),
                                        hexColor(0x8e5cd9), hexColor(0xf4c430)};
inline constexpr glm::vec4 kNitro = hexColor(0x00e5ff);
inline constexpr glm::vec4 kAccent = hexColor(0xffd166);    // the HUD's accent, ramp stripes
inline constexpr glm::vec4 kObstacle = hexColor(0xef476f);  // buoys and barrels: avoid
inline constexpr glm::vec4 kNavy = hexColor(0x0b1d3a);      // type outlines, panels
// The course's edges: floats alternating white and this blue along both walls. Never pink,
// which says "avoid".
inline constexpr glm::vec4 kEdgeFloat = hexColor(0x1d3fbf);
// A time trial's split: ahead of the best, behind it.
inline constexpr glm::vec4 kAhead = hexColor(0x5fe07a);
inline constexpr glm::vec4 kBehind = hexColor(0xff5a5f);

constexpr glm::vec4 withAlpha(glm::vec4 colour, float alpha) {
  return {colour.x, colour.y, colour.z, alpha};
}

// A colour to three decimal places (alpha as given): the values the HUD, the menus, the
// logo and the start-up sky have always been drawn with. A flat colour comes out as the same
// bytes either way, but painted edges blend the two a hair apart, so those pictures keep these.
constexpr glm::vec4 rounded(glm::vec4 colour, float alpha = 1.0f) {
  auto places = [](float v) {
    return static_cast<float>(static_cast<int>(v * 1000.0f + 0.5f)) / 1000.0f;
  };
  return {places(colour.x), places(colour.y), places(colour.z), alpha};
}
inline constexpr glm::vec4 kUiNavy = rounded(kNavy);
inline constexpr glm::vec4 kUiAccent = rounded(kAccent);

}  // namespace content::palette
