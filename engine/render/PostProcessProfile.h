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
  // Red and blue are fetched (uv - 0.5) * intensity * kSpread away from green.
  static constexpr float kSpread = 0.03f;
};

struct RadialBlur {
  bool active = false;
  float intensity = 0.0f;        // [Limit: 0..1]
  glm::vec2 center{0.5f, 0.5f};  // [Units: uv of the screen]
  int samples = 8;               // [Limit: 2..16] at most; the quality level may take fewer
  // [Units: screen heights from the centre] inside clearRadius nothing is blurred; the smear
  // grows from there to its whole length at wholeRadius (both 0: the whole screen).
  float clearRadius = 0.0f;  // [Limit: >= 0]
  float wholeRadius = 0.0f;  // [Limit: >= clearRadius]
  // The samples run from a pixel toward the centre over (center - uv) * intensity * kSpan
  // (times the ring's share between the two radii).
  static constexpr float kSpan = 0.12f;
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
  // The same with every effect switched off that cannot show on an 8-bit target of this
  // size, so that a volume faded nearly out costs nothing. Colour effects go while the
  // most they could move a channel, summed over those dropped, stays under half an 8-bit
  // step (rounding hides it); sampling offsets (radial blur, chromatic aberration) go while
  // their longest reach at the screen corner stays under kLeastVisibleShiftPx.
  PostProcessSettings visibleOn(int width, int height) const;

  static constexpr float kHalfStep8 = 0.5f / 255.0f;
  // [Units: px] an edge moved less than this is not seen to move or blur
  static constexpr float kLeastVisibleShiftPx = 1.0f / 16.0f;
};

}  // namespace engine::render
