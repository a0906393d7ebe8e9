// Post-processing volumes blend their profiles in proportion to weight, by priority.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/PostProcessVolume.h"

using namespace engine;
using namespace engine::render;

namespace {

std::shared_ptr<PostProcessProfile> nitroLook() {
  auto p = std::make_shared<PostProcessProfile>();
  p->colorAdjustments.active = true;
  p->colorAdjustments.saturation = 0.6f;
  p->vignette.active = true;
  p->vignette.intensity = 0.4f;
  p->radialBlur.active = true;
  p->radialBlur.intensity = 0.8f;
  return p;
}

struct WeightCase {
  float weight, saturation, vignette, blur;
};

class VolumeWeight : public ::testing::TestWithParam<WeightCase> {};

TEST_P(VolumeWeight, AppliesTheProfileInProportion) {
  Runtime r;
  auto& v = r.createObject("nitro").addComponent<PostProcessVolume>();
  v.profile = nitroLook();
  v.weight = GetParam().weight;
  const PostProcessSettings s = PostProcessVolume::evaluate(r);
  EXPECT_NEAR(s.profile.colorAdjustments.saturation, GetParam().saturation, 1e-5f);
  EXPECT_NEAR(s.profile.vignette.intensity, GetParam().vignette, 1e-5f);
  EXPECT_NEAR(s.profile.radialBlur.intensity, GetParam().blur, 1e-5f);
  EXPECT_EQ(s.anyActive(), GetParam().weight > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Weights, VolumeWeight,
                         ::testing::Values(WeightCase{0.0f, 0.0f, 0.0f, 0.0f},
                                           WeightCase{0.25f, 0.15f, 0.1f, 0.2f},
                                           WeightCase{1.0f, 0.6f, 0.4f, 0.8f},
                                           WeightCase{3.0f, 0.6f, 0.4f, 0.8f}));  // capped at 1

TEST(PostProcessVolume, HigherPriorityBlendsLastAndInactiveOnesCountForNothing) {
  Runtime r;
  auto& base = r.createObject("base").addComponent<PostProcessVolume>();
  base.profile = std::make_shared<PostProcessProfile>();
  base.profile->colorAdjustments.active = true;
  base.profile->colorAdjustments.contrast = 0.2f;
  base.priority = 0;
  auto& top = r.createObject("top").addComponent<PostProcessVolume>();
  top.profile = std::make_shared<PostProcessProfile>();
  top.profile->colorAdjustments.active = true;
  top.profile->colorAdjustments.contrast = 1.0f;
  top.priority = 10;
  top.weight = 0.5f;
  // Created after, but lower priority: still blended first.
  auto& off = r.createObject("off").addComponent<PostProcessVolume>();
  off.profile = nitroLook();
  off.setEnabled(false);
  const PostProcessSettings s = PostProcessVolume::evaluate(r);
  EXPECT_NEAR(s.profile.colorAdjustments.contrast, 0.6f, 1e-5f);  // 0.2 halfway to 1
  EXPECT_FALSE(s.profile.radialBlur.active);
  // An effect a profile leaves off keeps the blend below it.
  top.profile->colorAdjustments.active = false;
  EXPECT_NEAR(PostProcessVolume::evaluate(r).profile.colorAdjustments.contrast, 0.2f, 1e-5f);
}

}  // namespace
