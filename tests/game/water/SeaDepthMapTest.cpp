// The sea floor's depth map: on land nothing, shallow at the water's edge, falling away to the
// open sea over the shelf; laid out with row 0 at the rectangle's min z and column 0 at its
// min x (as the shaders look it up), red = depth / 40 m.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"
#include "game/water/SeaDepthMap.h"

namespace {

using WaterSystem::SeaDepthMap;
using WaterSystem::SeaDepthProfile;

TEST(SeaDepthMap, DepthFallsFromTheShoreToTheOpenSeaOverTheShelf) {
  const SeaDepthProfile profile{0.5f, 40.0f, 50.0f};
  struct Case {
    float distance, depth, tolerance;
  };
  const Case cases[] = {{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},  {0.01f, 0.5f, 0.01f},
                        {25.0f, 20.25f, 0.01f}, {50.0f, 40.0f, 0.0f}, {400.0f, 40.0f, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(SeaDepthMap::depthAt(c.distance, profile), c.depth, c.tolerance) << c.distance;
  float previous = 0.0f;
  for (float d = 0.5f; d <= 60.0f; d += 0.5f) {
    const float depth = SeaDepthMap::depthAt(d, profile);
    EXPECT_GE(depth, previous) << d;
    previous = depth;
  }
}

TEST(SeaDepthMap, TheMapIsShallowBesideTheLandWhereTheLandIs) {
  // An island north-east of the centre: its mirror images across either axis are open sea.
  const std::vector<std::vector<glm::vec2>> land = {
      {{40.0f, 60.0f}, {60.0f, 60.0f}, {60.0f, 80.0f}, {40.0f, 80.0f}}};
  const SeaDepthProfile profile{0.5f, 40.0f, 40.0f};
  const SeaDepthMap map = SeaDepthMap::build({-200.0f, -150.0f}, {200.0f, 250.0f}, land, profile, 2.0f);
  ASSERT_TRUE(map.texture);
  EXPECT_EQ(map.rect, glm::vec4(-200.0f, -150.0f, 400.0f, 400.0f));
  EXPECT_EQ(map.texture->width(), 200);
  EXPECT_EQ(map.texture->height(), 200);
  EXPECT_LT(map.sample({50.0f, 70.0f}), 0.2f) << "on the island";
  EXPECT_LT(map.sample({63.0f, 70.0f}), 2.5f) << "3 m off its shore";
  for (const glm::vec2 p : {glm::vec2(-50.0f, 70.0f), glm::vec2(50.0f, -70.0f), glm::vec2(0.0f, 0.0f)})
    EXPECT_NEAR(map.sample(p), 40.0f, 0.2f) << p.x << ", " << p.y;
  // The texel under the island, found by the layout rule, holds red 0; one at the far
  // corner (max x, max z) red 1.
  const int i = int((50.0f + 200.0f) / 2.0f), j = int((70.0f + 150.0f) / 2.0f);
  EXPECT_EQ(map.texture->pixels()[(size_t(j) * 200 + size_t(i)) * 4], 0);
  EXPECT_EQ(map.texture->pixels()[(size_t(199) * 200 + 199) * 4], 255);
  // Halfway across the shelf: between shore and open sea.
  const float mid = map.sample({80.0f, 70.0f});
  EXPECT_GT(mid, 10.0f);
  EXPECT_LT(mid, 30.0f);
}

TEST(SeaDepthMap, SizeFollowsTheTexelAndStopsAtTheCap) {
  const SeaDepthMap small = SeaDepthMap::build({0.0f, 0.0f}, {30.0f, 10.0f}, {}, {}, 2.0f);
  EXPECT_EQ(small.texture->width(), 15);
  EXPECT_EQ(small.texture->height(), 5);
  const SeaDepthMap capped = SeaDepthMap::build({0.0f, 0.0f}, {5000.0f, 300.0f}, {}, {}, 2.0f, 256);
  EXPECT_EQ(capped.texture->width(), 256);
  EXPECT_EQ(capped.texture->height(), 150);
  EXPECT_NEAR(capped.sample({2500.0f, 150.0f}), 40.0f, 1e-4f) << "no land: open sea";
}

}  // namespace
