// Windsurfers hover about the sampled wave height: they climb at 1 m/s toward a surface above
// and sink at 0.25 m/s toward one below, each frame, never snapping to it.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/scenery/WindsurferManager.h"
#include "game/water/GerstnerWavesJobs.h"
#include "game/water/WaveModel.h"

namespace Skerry {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A sea of one long, low swell: the surface stays within a centimetre of 0 near the origin.
struct Surfers : ::testing::Test {
  engine::Runtime r;
  WindsurferManager* manager = nullptr;

  void SetUp() override {
    WaterSystem::GerstnerWave swell;
    swell.amplitude = 0.005f;
    swell.wavelength = 400.0f;
    WaterSystem::GerstnerWavesJobs::Init(r, std::vector<WaterSystem::GerstnerWave>{swell});
  }
  engine::SceneObject& surfer(glm::vec3 at) {
    auto& o = r.createObject("Surfer");
    o.transform().setPosition(at);
    return o;
  }
  void start(std::initializer_list<engine::SceneObject*> surfers) {
    engine::Runtime::BuildScope scope(r);
    manager = &r.createObject("Windsurfers").addComponent<WindsurferManager>();
    for (engine::SceneObject* s : surfers) manager->surfers.emplace_back(s);
  }
  void frames(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) r.runFrame(kDt);
  }
};

TEST_F(Surfers, ClimbFourTimesAsFastAsTheySinkAndKeepTheirPlaceOnTheWater) {
  auto& low = surfer({3.0f, -1.0f, 2.0f});
  auto& high = surfer({-4.0f, 1.0f, 6.0f});
  start({&low, &high});
  frames(0.5f);
  // The first two frames answer nothing, then the origin (where every point starts).
  EXPECT_NEAR(low.transform().position().y, -1.0f + 0.5f - 2 * kDt, 0.02f);
  EXPECT_NEAR(high.transform().position().y, 1.0f - 0.125f + 0.5f * kDt, 0.01f);
  frames(0.5f);
  EXPECT_NEAR(low.transform().position().y, 0.0f, 0.04f) << "about a second to climb 1 m";
  EXPECT_NEAR(high.transform().position().y, 0.75f, 0.02f);
  frames(3.0f);
  EXPECT_NEAR(high.transform().position().y, 0.0f, 0.03f) << "about 4 s to sink 1 m";
  // Hovering: within one frame's step of the surface, never resting on it.
  for (int frame = 0; frame < 30; ++frame) {
    r.runFrame(kDt);
    EXPECT_LT(std::abs(low.transform().position().y), 0.005f + kDt + 1e-4f);
  }
  EXPECT_EQ(low.transform().position().x, 3.0f);
  EXPECT_EQ(low.transform().position().z, 2.0f);
}

TEST_F(Surfers, DisabledTheyStopAndEnabledAgainTheyStayStill) {
  auto& s = surfer({0.0f, -1.0f, 0.0f});
  start({&s});
  frames(0.2f);
  manager->setEnabled(false);
  const float y = s.transform().position().y;
  frames(0.2f);
  EXPECT_EQ(s.transform().position().y, y);
  manager->setEnabled(true);  // its sample points were released and are not made again
  frames(0.2f);
  EXPECT_EQ(s.transform().position().y, y);
}

}  // namespace
}  // namespace Skerry
