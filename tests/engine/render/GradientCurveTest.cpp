// Keys in any order: a gradient or a curve reads them by time, and keys at one time keep the
// order they were given in (the later one wins past that time).
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"

using engine::render::Curve;
using engine::render::Gradient;

namespace {

struct KeyCase {
  const char* name;
  std::vector<Curve::Key> keys;
  std::vector<float> expectedTimes;
  std::vector<float> expectedValues;
};

const KeyCase kCases[] = {
    {"InOrder", {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}}, {0.0f, 0.5f, 1.0f}, {1, 3, 0}},
    {"Reversed", {{1.0f, 0.0f}, {0.5f, 3.0f}, {0.0f, 1.0f}}, {0.0f, 0.5f, 1.0f}, {1, 3, 0}},
    {"OneOutOfPlaceAtTheEnd",
     {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}, {0.25f, 2.0f}},
     {0.0f, 0.25f, 0.5f, 1.0f},
     {1, 2, 3, 0}},
    {"EqualTimesKeepTheirOrder",
     {{0.5f, 7.0f}, {0.0f, 1.0f}, {0.5f, 8.0f}, {1.0f, 2.0f}},
     {0.0f, 0.5f, 0.5f, 1.0f},
     {1, 7, 8, 2}},
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, AreReadByTimeWhateverTheirOrder) {
  const KeyCase& c = GetParam();
  const Curve curve(c.keys);
  std::vector<Gradient::Key> colours;
  for (const Curve::Key& k : c.keys) colours.push_back({k.time, glm::vec4(k.value)});
  const Gradient gradient(colours);
  ASSERT_EQ(curve.keys().size(), c.expectedTimes.size());
  for (size_t i = 0; i < c.expectedTimes.size(); ++i) {
    EXPECT_EQ(curve.keys()[i].time, c.expectedTimes[i]) << i;
    EXPECT_EQ(curve.keys()[i].value, c.expectedValues[i]) << i;
    EXPECT_EQ(gradient.keys()[i].time, c.expectedTimes[i]) << i;
    EXPECT_EQ(gradient.keys()[i].color.x, c.expectedValues[i]) << i;
  }
  // Halfway between the first two keys, linearly.
  const float mid = 0.5f * (c.expectedTimes[0] + c.expectedTimes[1]);
  const float expected = 0.5f * (c.expectedValues[0] + c.expectedValues[1]);
  EXPECT_FLOAT_EQ(curve.evaluate(mid), expected);
  EXPECT_FLOAT_EQ(gradient.evaluate(mid).x, expected);
}

INSTANTIATE_TEST_SUITE_P(GradientAndCurve, Keys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
