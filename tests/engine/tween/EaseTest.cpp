/*
 * Checks the easing function as plain arithmetic, without a runtime or tweens. A table fixes three
 * points of each listed curve, a second test ties every In curve to its Out partner and feeds
 * progress outside 0 to 1, and a third measures how OutQuad slows down. Curve names go into the
 * trace, so a failure inside a loop tells which curve broke.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::ease;

namespace {

struct EaseCase {
  Ease type;
  float mid;  // value at t = 0.5, worked out by hand from the curve's closed form
};

// Mid values: powers (0.5^n, 1 - 0.5^n), sine (1 - cos 45°, sin 45°), expo (2^-5), circ
// (1 - sqrt 0.75), back (overshoot 1.70158), elastic (period 0.3), bounce (7.5625 parabola).
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(Ease, StartMidAndEndOfEveryCurve) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(engine::tween::easeName(c.type)));
    // The ends are compared exactly and only the middle with a tolerance, so a curve that merely
    // comes close to 0 or 1 fails.
    EXPECT_EQ(ease(c.type, 0.0f), 0.0f) << "a tween must start exactly at its start value";
    EXPECT_NEAR(ease(c.type, 0.5f), c.mid, 1e-5f);
    EXPECT_EQ(ease(c.type, 1.0f), 1.0f) << "a tween must land exactly on its end value";
  }
}

TEST(Ease, InAndOutAreMirrorImagesAndProgressIsClamped) {
  const std::vector<std::pair<Ease, Ease>> pairs = {
      {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},     {Ease::InQuint, Ease::OutQuint},
      {Ease::InSine, Ease::OutSine},       {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
      {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (auto [in, out] : pairs) {
    SCOPED_TRACE(std::string(engine::tween::easeName(in)));
    // For InQuad at t = 0.1 both sides give 0.01, since OutQuad at 0.9 is 0.99.
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
      EXPECT_NEAR(ease(in, t), 1.0f - ease(out, 1.0f - t), 1e-5f) << "t = " << t;
    // Without clamping, InQuad would return 0.25 at -0.5 and 2.25 at 1.5.
    EXPECT_EQ(ease(in, -0.5f), 0.0f);
    EXPECT_EQ(ease(in, 1.5f), 1.0f);
  }
}

TEST(Ease, OutQuadSlowsDownTowardTheEnd) {
  // The jump's rise relies on it: the fastest at take-off, still at the top.
  const float first = ease(Ease::OutQuad, 0.1f) - ease(Ease::OutQuad, 0.0f);
  const float last = ease(Ease::OutQuad, 1.0f) - ease(Ease::OutQuad, 0.9f);
  // OutQuad is 1 - (1 - t)^2, so the first tenth covers 1 - 0.81 = 0.19 and the last covers 1 -
  // 0.99 = 0.01.
  EXPECT_NEAR(first, 0.19f, 1e-5f);
  EXPECT_NEAR(last, 0.01f, 1e-5f);
}
