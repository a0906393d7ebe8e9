#pragma once
// The look of the environment: sky gradient, sun, ambient light and distance fog. Defaults
// follow the art direction (bright tropical day, warm sun from the upper left, haze toward
// the horizon colour).
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine::render {

struct RenderSettings {
  glm::vec4 skyZenith = hexColor(0x3d8fe0);
  glm::vec4 skyHorizon = hexColor(0xbfe6ff);
  bool drawSky = true;
  // A frame with no post-processing and no pass reading the camera's target is drawn into
  // the window itself (same pixels, one full-screen copy less); off forces the target.
  bool drawStraightToScreen = true;
  // Used when the scene has no Light: toward the sun, upper left and ahead of a camera
  // looking along +z, about 25 degrees above the horizon.
  glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.55f, 0.45f, 0.7f));
  glm::vec4 sunColor = hexColor(0xfff1d6);
  float sunIntensity = 0.85f;   // [Limit: >= 0]
  float sunDiscDegrees = 1.6f;  // [Units: degrees] [Limit: > 0] angular radius of the disc
  float sunGlow = 1.0f;         // [Limit: >= 0]
  glm::vec4 ambientSky = glm::vec4(0.62f, 0.70f, 0.80f, 1.0f);     // soft light from above
  glm::vec4 ambientGround = glm::vec4(0.40f, 0.44f, 0.50f, 1.0f);  // from below
  bool fog = true;
  glm::vec4 fogColor = hexColor(0xbfe6ff);  // the horizon: far things melt into the haze
  float fogStart = 60.0f;                   // [Units: m] [Limit: >= 0]
  float fogEnd = 900.0f;                    // [Units: m] [Limit: > fogStart]
};

}  // namespace engine::render
