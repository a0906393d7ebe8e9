// The nitro look's volume weight over a boost, with obstacles and back-to-back canisters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/PostProcessVolume.h"
#include "game/core/EventManager.h"
#include "game/scenery/VolumeSwitcher.h"

namespace {

using Managers::EventManager;

struct Switcher : ::testing::Test {
  engine::Runtime r;
  engine::render::PostProcessVolume* volume = nullptr;
  float dt = 1.0f / 60.0f;

  void SetUp() override {
    EventManager::Instance();
    auto& o = r.createObject("NitroLook");
    r.createObject("Anchor", &o);
    volume = &r.createObject("NitroVolume", &o).addComponent<engine::render::PostProcessVolume>();
    volume->weight = 0.0f;
    o.addComponent<Utilities::VolumeSwitcher>();
    r.runFrame(dt);
  }
  // The weight after each of the next frames lasting `seconds` in all.
  std::vector<float> run(float seconds) {
    std::vector<float> weights;
    const int n = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    for (int i = 0; i < n; ++i) {
      r.runFrame(dt);
      weights.push_back(volume->weight);
    }
    return weights;
  }
  void nitro(bool on) { EventManager::Instance()->OnONNitrousActivate(on); }
  void hit() { EventManager::Instance()->OnONPlayerHitObstacle({4.0f, 0.0f, 9.0f}); }
};

struct NitroLook : Switcher, ::testing::WithParamInterface<int> {};

// Frames whose first index reaches `seconds` after the event (the event frame itself is 0).
int framesFor(float seconds, float dt) {
  return static_cast<int>(std::ceil(seconds / dt - 1e-4f));
}

TEST_P(NitroLook, ABoostFadesTheLookInQuicklyHoldsItAndFadesItOutToNothing) {
  dt = 1.0f / static_cast<float>(GetParam());
  r.runFrame(dt);  // the event frame's clock at this frame rate
  nitro(true);
  EXPECT_FLOAT_EQ(volume->weight, 0.0f) << "the first weight is written in the event's frame";
  std::vector<float> in = run(2.0f);
  const int rise = framesFor(Utilities::VolumeSwitcher::kFadeInSeconds, dt);
  ASSERT_GT(rise, 1);
  for (int i = 1; i < rise - 1; ++i) EXPECT_GT(in[i], in[i - 1]) << "frame " << i;
  // Ease-out: a third of the way in time is over half of the way in weight.
  const int third = framesFor(Utilities::VolumeSwitcher::kFadeInSeconds / 3.0f, dt) - 1;
  ASSERT_GT(third, 0);
  EXPECT_GT(in[static_cast<size_t>(third)], 0.5f);
  for (size_t i = static_cast<size_t>(rise); i < in.size(); ++i) {
    ASSERT_EQ(in[i], in[static_cast<size_t>(rise)]) << "held during the boost, frame " << i;
    ASSERT_GT(in[i], 0.9f);
    ASSERT_LT(in[i], 1.0f) << "just under 1: the ramp does not write its end value";
  }

  nitro(false);
  EXPECT_FLOAT_EQ(volume->weight, 1.0f) << "the fade-out starts by setting the weight to 1";
  std::vector<float> out = run(1.0f);
  const int fall = framesFor(Utilities::VolumeSwitcher::kFadeOutSeconds, dt);
  for (int i = 1; i < fall - 1; ++i) {
    EXPECT_LT(out[i], out[i - 1]) << "frame " << i;
    EXPECT_GT(out[i], 0.0f);
  }
  for (size_t i = static_cast<size_t>(fall); i < out.size(); ++i) {
    ASSERT_GT(out[i], 0.0f) << "just above 0, frame " << i;
    ASSERT_LT(out[i], 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, NitroLook, ::testing::Values(30, 60, 144));

// An obstacle cuts the look at once and stops the running switch routine.
TEST_F(Switcher, AnObstacleCutsTheLookAtOnce) {
  struct Case {
    const char* when;
    float afterStart;  // [Units: s] hit this long after the nitro started
  } cases[] = {{"during the fade-in", 0.05f}, {"at full weight", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    volume->weight = 0.0f;
    nitro(true);
    run(c.afterStart);
    ASSERT_GT(volume->weight, 0.0f);
    hit();
    EXPECT_EQ(volume->weight, 0.0f) << "in the frame of the hit";
    for (float w : run(0.6f)) ASSERT_EQ(w, 0.0f) << "the switch routine was stopped";
  }
}

TEST_F(Switcher, AnObstacleBeforeAnyBoostClearsTheWeightAndLaterBoostsStillWork) {
  volume->weight = 0.7f;
  hit();
  EXPECT_EQ(volume->weight, 0.0f);
  run(0.2f);
  EXPECT_EQ(volume->weight, 0.0f);
  nitro(true);
  EXPECT_GT(run(0.3f).back(), 0.9f);
}

// A canister taken less than 0.35 s after a boost ended: the fade-out and the new fade-in
// run side by side, and the fade-out, which lasts longer, has the last word.
TEST_F(Switcher, ACanisterTakenDuringTheFadeOutRunsBesideIt) {
  nitro(true);
  run(2.0f);
  nitro(false);
  run(0.1f);
  nitro(true);
  const std::vector<float> w = run(1.0f);
  EXPECT_LT(w.back(), 0.05f) << "ends just above 0 although the second nitro is on";
  EXPECT_GT(w.back(), 0.0f);
}

}  // namespace
