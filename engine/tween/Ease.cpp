/*
 * Computes eased progress from linear progress with one stateless switch over closed formulas. The
 * out curves are the in curves turned about the centre, 1 - in(1 - t), and the in-out curves
 * squeeze one of each into the two halves, meeting at 0.5. Power and bounce curves share helpers,
 * while the others are written out in place. The end points are returned before the switch, so the
 * formulas only handle progress strictly between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathConstants.h"

namespace engine::tween {
namespace {

using engine::math::kPi;
constexpr float kBack = 1.70158f;              // 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;   // the same overshoot on each half
constexpr float kElastic = 2.0f * kPi / 3.0f;  // period 0.3
// In-out elastic multiplies t by 20, so one oscillation takes 4.5 / 20 = 0.225 of the whole tween.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas of equal curvature that meet at height 1, the floor being hit at t = 1/2.75,
// 2/2.75 and 2.5/2.75. Each later arc is shifted to its own lowest point, at 0.75, 0.9375 and
// 0.984375. For t = 0.5 the second arc applies: 7.5625 * 0.04545^2 + 0.75 is about 0.766.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float inPower(float t, int power) {
  float v = 1.0f;
  for (int i = 0; i < power; ++i) v *= t;
  return v;
}
// For t = 0.25 and power 2 this is 1 - 0.75^2 = 0.4375.
float outPower(float t, int power) {
  return 1.0f - inPower(1.0f - t, power);
}
// With power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float inOutPower(float t, int power) {
  return t < 0.5f ? 0.5f * inPower(2.0f * t, power) : 1.0f - 0.5f * inPower(2.0f - 2.0f * t, power);
}

}  // namespace

float ease(Ease type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The curves below are exact at the ends except where a formula only approaches them.
  if (t == 0.0f) return 0.0f;
  // Without these two returns InExpo would start at 2^-10, about 0.001, and OutExpo would end at
  // about 0.999.
  if (t == 1.0f) return 1.0f;
  switch (type) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return inPower(t, 2);
    case Ease::OutQuad:
      return outPower(t, 2);
    case Ease::InOutQuad:
      return inOutPower(t, 2);
    case Ease::InCubic:
      return inPower(t, 3);
    case Ease::OutCubic:
      return outPower(t, 3);
    case Ease::InOutCubic:
      return inOutPower(t, 3);
    case Ease::InQuart:
      return inPower(t, 4);
    case Ease::OutQuart:
      return outPower(t, 4);
    case Ease::InOutQuart:
      return inOutPower(t, 4);
    case Ease::InQuint:
      return inPower(t, 5);
    case Ease::OutQuint:
      return outPower(t, 5);
    case Ease::InOutQuint:
      return inOutPower(t, 5);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      // Both halves give 0.5 at t = 0.5, so the switch between them leaves no jump.
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      // A quarter of the unit circle: t = 0.6 gives 1 - 0.8 = 0.2.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Negative until t = kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      // u runs from -1 to 0, which turns the InBack cubic round: t = 0.5 gives about 1.088.
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t = 1, so the growing wave arrives at the end
      // value on a crest.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      // At t = 0.5 the sine is -1 and the power is 1, so both branches give 0.5.
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                            2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) *
                         std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                                2.0f +
                            1.0f;
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // An enum value without a case falls back to linear.
  return t;
}

std::string_view easeName(Ease type) {
  // Indexed by the enum value, so the order must match the declaration of Ease; a new curve needs
  // its name at the same position.
  static constexpr std::string_view kNames[] = {
      "Linear",     "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",
      "InOutCubic", "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",  "OutQuint",
      "InOutQuint", "InSine",    "OutSine",    "InOutSine",    "InExpo",   "OutExpo",
      "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  const auto i = static_cast<size_t>(type);
  return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

}  // namespace engine::tween
