#pragma once
// The effects a post-processing volume applies. Each effect is only applied when `active`;
// its values are the look at full weight. PostProcessSettings is the blend of every volume,
// the neutral values meaning "no change".
#include <glm/glm.hpp>

namespace engine::render {

struct ColorAdjustments {
  bool active = false;
  float postExposure = 0.0f;    // [Units: EV] 0 neutral
  float contrast = 0.0f;        // [Limit: -1..1] 0 neutral
  float saturation = 0.0f;      // [Limit: -1..1] 0 neutral, -1 grey, 1 twice as vivid
  glm::vec4 colorFilter{1.0f};  // multiplied in; white neutral
};

struct Vignette {
  bool active = false;
  float intensity = 0.0f;   // [Limit: 0..1]
  float smoothness = 0.4f;  // [Limit: 0.01..1]
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

struct Bloom {
  bool active = false;
  float intensity = 0.0f;  // [Limit: >= 0]
  float threshold = 0.8f;  // [Limit: 0..1] brightness above which pixels glow
};

struct ChromaticAberration {
  bool active = false;
  float intensity = 0.0f;  // [Limit: 0..1]
};

struct RadialBlur {
  bool active = false;
  float intensity = 0.0f;        // [Limit: 0..1]
  glm::vec2 center{0.5f, 0.5f};  // [Units: uv of the screen]
  int samples = 8;               // [Limit: 2..16]
};

struct PostProcessProfile {
  ColorAdjustments colorAdjustments;
  Vignette vignette;
  Bloom bloom;
  ChromaticAberration chromaticAberration;
  RadialBlur radialBlur;
};

// The blended result; `profile`'s effects are active where any volume contributed.
struct PostProcessSettings {
  PostProcessProfile profile;
  // Whether anything differs from neutral (otherwise the stage is a plain copy).
  bool anyActive() const;
};

}  // namespace engine::render
