/*
 * Turns a runtime's volumes into one set of effect values, then drops what would not show.
 * Evaluate gathers the volumes and hands them to blend, which filters and sorts them and lets
 * blendInto move a neutral result toward each profile in turn. The two PostProcessSettings methods
 * work on a finished blend: anyActive tests it for a difference from neutral, and visibleOn
 * returns a pruned copy.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine::render {

namespace {

float mixf(float a, float b, float t) {
  return a + (b - a) * t;
}

// Each call mixes from what earlier volumes left, so order matters: exposure 1 then 3, both at
// weight 0.5, gives 0, 0.5, 1.75, while the reverse order ends at 1.25. Effects inactive in `in`
// keep their earlier values.
void blendInto(PostProcessProfile& out, const PostProcessProfile& in, float w) {
  if (in.colorAdjustments.active) {
    ColorAdjustments& o = out.colorAdjustments;
    o.active = true;
    o.postExposure = mixf(o.postExposure, in.colorAdjustments.postExposure, w);
    o.contrast = mixf(o.contrast, in.colorAdjustments.contrast, w);
    o.saturation = mixf(o.saturation, in.colorAdjustments.saturation, w);
    o.colorFilter = glm::mix(o.colorFilter, in.colorAdjustments.colorFilter, w);
  }
  if (in.vignette.active) {
    Vignette& o = out.vignette;
    o.active = true;
    o.intensity = mixf(o.intensity, in.vignette.intensity, w);
    // Mixes from the struct's default, not from zero: 0.8 at weight 0.5 gives 0.6.
    o.smoothness = mixf(o.smoothness, in.vignette.smoothness, w);
    o.color = glm::mix(o.color, in.vignette.color, w);
  }
  if (in.bloom.active) {
    Bloom& o = out.bloom;
    o.active = true;
    o.intensity = mixf(o.intensity, in.bloom.intensity, w);
    o.threshold = mixf(o.threshold, in.bloom.threshold, w);
  }
  if (in.chromaticAberration.active) {
    out.chromaticAberration.active = true;
    out.chromaticAberration.intensity =
        mixf(out.chromaticAberration.intensity, in.chromaticAberration.intensity, w);
  }
  if (in.radialBlur.active) {
    RadialBlur& o = out.radialBlur;
    o.active = true;
    o.intensity = mixf(o.intensity, in.radialBlur.intensity, w);
    o.center = glm::mix(o.center, in.radialBlur.center, w);
    // The larger count wins whatever the weight. The blend starts at the default 8, so a smaller
    // request leaves 8.
    o.samples = std::max(o.samples, in.radialBlur.samples);
    // Where it blurs is the volume's shape, not its strength: a fade never narrows the clear
    // middle.
    o.clearRadius = in.radialBlur.clearRadius;
    o.wholeRadius = in.radialBlur.wholeRadius;
  }
}

}  // namespace

bool PostProcessSettings::anyActive() const {
  const PostProcessProfile& p = profile;
  const ColorAdjustments& c = p.colorAdjustments;
  // The active flag alone is not enough, since a blend can be active yet hold neutral values. Only
  // strengths are tested; a threshold or smoothness shows nothing by itself.
  return (c.active && (c.postExposure != 0.0f || c.contrast != 0.0f || c.saturation != 0.0f ||
                       c.colorFilter != glm::vec4(1.0f))) ||
         (p.vignette.active && p.vignette.intensity > 0.0f) ||
         (p.bloom.active && p.bloom.intensity > 0.0f) ||
         (p.chromaticAberration.active && p.chromaticAberration.intensity > 0.0f) ||
         (p.radialBlur.active && p.radialBlur.intensity > 0.0f);
}

PostProcessSettings PostProcessSettings::visibleOn(int width, int height) const {
  PostProcessSettings out = *this;
  PostProcessProfile& p = out.profile;
  // Sampling offsets: the longest is at the corner farthest from where they point.
  const glm::vec2 size(float(std::max(width, 1)), float(std::max(height, 1)));
  RadialBlur& blur = p.radialBlur;
  // Per axis, the longer distance from the centre to a screen edge, in pixels. Centred on 1280x720
  // this is (640, 360), about 734 px long, so full intensity reaches 88 px and the blur goes below
  // roughly 0.0007.
  const glm::vec2 farCorner =
      glm::max(glm::abs(blur.center), glm::abs(glm::vec2(1.0f) - blur.center)) * size;
  if (blur.active &&
      std::abs(blur.intensity) * RadialBlur::kSpan * glm::length(farCorner) < kLeastVisibleShiftPx)
    blur.active = false;
  ChromaticAberration& chroma = p.chromaticAberration;
  if (chroma.active &&
      std::abs(chroma.intensity) * ChromaticAberration::kSpread * glm::length(0.5f * size) <
          kLeastVisibleShiftPx)
    chroma.active = false;

  // Colour: the most each effect can move a channel in 0..1; the costliest goes first.
  float budget = kHalfStep8;
  // Each dropped effect uses up part of the shared budget, so the sum stays bounded. With about
  // 0.00196 to spend, dropping a change of 0.001 leaves 0.00096, and a second 0.001 stays active.
  auto dropIfUnseen = [&budget](bool& active, float change) {
    if (active && change < budget) {
      active = false;
      budget -= change;
    }
  };
  // Adds the blurred excess over the threshold: at most 1 - threshold, times intensity.
  dropIfUnseen(p.bloom.active,
               std::abs(p.bloom.intensity) * std::max(1.0f - p.bloom.threshold, 0.0f));
  // Pulls a pixel toward the vignette colour by at most the intensity.
  dropIfUnseen(p.vignette.active, std::abs(p.vignette.intensity));
  const ColorAdjustments& c = p.colorAdjustments;
  // Exposure counts in stops, so +1 doubles the gain. Its distance from 1 is the shift of a
  // full-scale channel.
  const glm::vec3 gain = std::exp2(c.postExposure) * glm::vec3(c.colorFilter);
  const glm::vec3 off = glm::abs(gain - glm::vec3(1.0f));
  dropIfUnseen(p.colorAdjustments.active, std::max({off.x, off.y, off.z}) +
                                              0.5f * std::abs(c.contrast) + std::abs(c.saturation));
  return out;
}

PostProcessSettings PostProcessVolume::blend(const std::vector<PostProcessVolume*>& volumes) {
  std::vector<PostProcessVolume*> sorted;
  for (PostProcessVolume* v : volumes)
    if (v && v->isActiveAndEnabled() && v->profile && v->weight > 0.0f) sorted.push_back(v);
  // Ascending order gives the highest priority the last word; the stable sort keeps equal
  // priorities in the order given.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto* a, auto* b) { return a->priority < b->priority; });
  PostProcessSettings out;
  // Weights of zero or less were filtered out above; the cap stops a larger one from overshooting
  // the profile's values.
  for (PostProcessVolume* v : sorted)
    blendInto(out.profile, *v->profile, std::min(v->weight, 1.0f));
  return out;
}

PostProcessSettings PostProcessVolume::evaluate(Runtime& runtime) {
  std::vector<PostProcessVolume*> volumes;
  runtime.findComponents(volumes);
  return blend(volumes);
}

}  // namespace engine::render
