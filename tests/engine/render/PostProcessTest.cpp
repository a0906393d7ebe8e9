// Post-processing volumes blend their profiles in proportion to weight, by priority.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/PostProcessVolume.h"

using namespace engine;
using namespace engine::render;

namespace {

// Checks how post-processing volumes combine and which effects of the result are worth drawing.
// Each volume in the runtime offers a profile with a weight and a priority; evaluate() blends the
// enabled ones into a single PostProcessSettings. visibleOn() then takes that blend and a target
// size and switches off what could not change a pixel. The tests cover the two stages separately
// at first, then run them in sequence on a boost look that is fading out.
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

// A volume weight and the three effect strengths it should leave in the blend.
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
  // At weight 0 nothing may count as active, although the profile's own flags are all true.
  EXPECT_EQ(s.anyActive(), GetParam().weight > 0.0f);
}

// Each strength is the profile's value times the weight: 0.25 x 0.6 = 0.15, 0.25 x 0.4 = 0.1 and
// 0.25 x 0.8 = 0.2. A weight of 3 gives the same result as 1.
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
  // Its profile has radial blur switched on, so any leak from this disabled volume would show in
  // the blend.
  off.setEnabled(false);
  const PostProcessSettings s = PostProcessVolume::evaluate(r);
  // Going up in priority gives 0.2 + 0.5 x (1 - 0.2) = 0.6. In the other order the base, at full
  // weight, would come last and pull the result back to 0.2.
  EXPECT_NEAR(s.profile.colorAdjustments.contrast, 0.6f, 1e-5f);  // 0.2 halfway to 1
  EXPECT_FALSE(s.profile.radialBlur.active);
  // An effect a profile leaves off keeps the blend below it.
  top.profile->colorAdjustments.active = false;
  EXPECT_NEAR(PostProcessVolume::evaluate(r).profile.colorAdjustments.contrast, 0.2f, 1e-5f);
}

// What the renderer keeps of a blend: effects that cannot show on an 8-bit target of the
// given size are switched off, whatever their flags say.
struct VisibleCase {
  const char* what;
  PostProcessProfile profile;
  int width, height;
  bool shows;
};

// Starts from a default profile, so only what the function sets can show. It takes a plain
// function pointer, to which the lambdas below convert because they capture nothing.
PostProcessProfile only(void (*set)(PostProcessProfile&)) {
  PostProcessProfile p;
  set(p);
  return p;
}

class VisibleEffects : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleEffects, KeepsWhatCanChangeAPixel) {
  PostProcessSettings s;
  s.profile = GetParam().profile;
  // The question is put to the whole blend, not to one effect, as faint effects may add up.
  EXPECT_EQ(s.visibleOn(GetParam().width, GetParam().height).anyActive(), GetParam().shows)
      << GetParam().what;
}

// The radial blur reaches 0.12 * intensity of the way from the far corner to the centre:
// 0.0007 is 0.062 px at 1280x720 and three times that at 3840x2160.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleEffects,
    ::testing::Values(
        VisibleCase{"blur under 1/16 px", only([](auto& p) {
                      // Half the diagonal of 1280x720 is 734 px, and 734 x 0.12 x 0.0007 = 0.062,
                      // just under the limit of 1/16 = 0.0625.
                      p.radialBlur = {true, 0.0007f};
                    }),
                    1280, 720, false},
        VisibleCase{"the same blur in 4K", only([](auto& p) {
                      p.radialBlur = {true, 0.0007f};
                    }),
                    3840, 2160, true},
        VisibleCase{"blur centred on a corner reaches across the screen", only([](auto& p) {
                      // With the centre in a corner the farthest pixel is a full diagonal away,
                      // 1469 px, which doubles the reach to 0.123 px.
                      p.radialBlur = {true, 0.0007f, {0.0f, 0.0f}};
                    }),
                    1280, 720, true},
        VisibleCase{"chromatic aberration, 0.01 px", only([](auto& p) {
                      p.chromaticAberration = {true, 0.0005f};
                    }),
                    1920, 1080, false},
        VisibleCase{"chromatic aberration, 0.3 px", only([](auto& p) {
                      // Twenty times the intensity of the case above at the same size, so the two
                      // lie on either side of the limit.
                      p.chromaticAberration = {true, 0.01f};
                    }),
                    1920, 1080, true},
        VisibleCase{"vignette under half a step", only([](auto& p) {
                      // Half a step of an 8-bit channel is 0.5 / 255 = 0.00196, and 0.0015 stays
                      // below it.
                      p.vignette = {true, 0.0015f};
                    }),
                    1280, 720, false},
        VisibleCase{"two faint effects that together reach half a step", only([](auto& p) {
                      // Each effect alone is under 0.00196, but 0.0015 + 0.0015 = 0.003 is over
                      // it. Testing effects one by one would wrongly drop both.
                      p.vignette = {true, 0.0015f};
                      p.colorAdjustments = {true, 0.0f, 0.0f, 0.0015f};
                    }),
                    1280, 720, true},
        VisibleCase{"saturation of one step", only([](auto& p) {
                      p.colorAdjustments = {true, 0.0f, 0.0f, 0.004f};
                    }),
                    1280, 720, true},
        VisibleCase{"a colour filter one step off white", only([](auto& p) {
                      // Blue is lowered by 0.004, about one step of 1 / 255 = 0.0039; the
                      // strengths before it are all 0.
                      p.colorAdjustments = {true, 0.0f, 0.0f, 0.0f, glm::vec4(1, 1, 0.996f, 1)};
                    }),
                    1280, 720, true},
        VisibleCase{"bloom above a threshold nothing reaches", only([](auto& p) {
                      // An 8-bit target holds nothing brighter than 1, so with the threshold at 1
                      // even full intensity has nothing to add.
                      p.bloom = {true, 1.0f, 1.0f};
                    }),
                    1280, 720, false},
        VisibleCase{"bloom over the brightest fifth", only([](auto& p) {
                      // Up to 0.2 lies above the threshold of 0.8, and 0.05 x 0.2 = 0.01 is more
                      // than two steps.
                      p.bloom = {true, 0.05f, 0.8f};
                    }),
                    1280, 720, true}));

// A boost look faded out as the game does it (a half-second ease at 60 frames per second
// stops at 1/900): nothing of it shows, at any usual size; one step earlier it still does.
TEST(VisibleEffects, ABoostLookFadedToItsLastStepShowsNothing) {
  Runtime r;
  auto& v = r.createObject("nitro").addComponent<PostProcessVolume>();
  v.profile = std::make_shared<PostProcessProfile>();
  // A reference into the volume's own profile, so the settings below reach evaluate().
  PostProcessProfile& p = *v.profile;
  p.colorAdjustments = {true, 0.05f, 0.15f, 0.5f};
  p.vignette = {true, 0.4f, 0.55f, glm::vec4(0.1f, 0.83f, 0.9f, 1.0f)};
  p.bloom = {true, 0.4f, 0.75f};
  p.chromaticAberration = {true, 0.35f};
  p.radialBlur = {true, 0.4f, {0.5f, 0.5f}, 12};
  // The ease is quadratic over 30 frames: one frame from the end it stands at (1/30)^2 = 1/900,
  // and the frame before at (2/30)^2 = 4/900.
  v.weight = 1.0f / 900.0f;
  // The blur comes closest to showing: at 1920x1080 half the diagonal is 1101 px, and 1101 x 0.12
  // x 0.4 / 900 = 0.059 px, still under 1/16.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
    EXPECT_FALSE(PostProcessVolume::evaluate(r).visibleOn(w, h).anyActive()) << w << "x" << h;
  v.weight = 4.0f / 900.0f;
  const PostProcessSettings before = PostProcessVolume::evaluate(r).visibleOn(1280, 720);
  // 0.5 x 4 / 900 = 0.0022, against the limit of 0.00196.
  EXPECT_TRUE(before.profile.colorAdjustments.active);  // saturation alone is over a step
  EXPECT_TRUE(before.anyActive());
}

}  // namespace
