#pragma once
// How much work the post-processing stack spends per quality level: the resolution and tap
// count of the radial blur and the resolution of the bloom. The effects' looks (their
// profiles and weights) are the same at every level; a cheaper level draws the blurred and
// glowing parts coarser. One row per level, cheapest first.
namespace engine::render {

struct PostProcessQuality {
  int blurDivisor = 2;   // [Limit: >= 1] the radial blur's target: 1/n of the camera's size
  int blurSamples = 8;   // [Limit: 2..16] taps per blurred pixel, over the whole smear
  int bloomDivisor = 4;  // [Limit: >= 1] the bloom's targets: 1/n of the camera's size

  // The row for a quality level (QualitySettings' index); levels past the table draw as the
  // last row, negative ones as the first.
  static PostProcessQuality forLevel(int level);
};

}  // namespace engine::render
