#include "engine/render/PostProcessQuality.h"

#include <algorithm>
#include <array>

namespace engine::render {

namespace {

// The smear reaches about 20 px at a 720p screen's corners at full weight: a quarter-size
// target still holds it (beside a half-size one the streaks are barely softer, for a quarter
// of the blur's pixels), and the taps are jittered per pixel, so fewer of them give a
// smoother streak rather than fewer ghosts. The glow is a soft halo over the brightest parts
// (the sun's sheen, foam): below High an eighth-size target holds it, the halo a little
// wider, for a quarter of its pixels. Low, Medium, High.
constexpr std::array<PostProcessQuality, 3> kLevels{{
    {4, 5, 8},
    {4, 6, 8},
    {4, 8, 4},
}};

}  // namespace

PostProcessQuality PostProcessQuality::forLevel(int level) {
  return kLevels[size_t(std::clamp(level, 0, int(kLevels.size()) - 1))];
}

}  // namespace engine::render
