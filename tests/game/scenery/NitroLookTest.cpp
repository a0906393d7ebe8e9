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
  for (size_t i = static_cast<size_t>(rise); i < in.size(); ++i)
    ASSERT_FLOAT_EQ(in[i], 1.0f) << "held at full during the boost, frame " << i;

  nitro(false);
  EXPECT_FLOAT_EQ(volume->weight, 1.0f);
  std::vector<float> out = run(1.0f);
  const int fall = framesFor(Utilities::VolumeSwitcher::kFadeOutSeconds, dt);
  for (int i = 1; i < fall - 1; ++i) {
    EXPECT_LT(out[i], out[i - 1]) << "frame " << i;
    EXPECT_GT(out[i], 0.0f);
  }
  for (size_t i = static_cast<size_t>(fall); i < out.size(); ++i)
    ASSERT_EQ(out[i], 0.0f) << "nothing left of the look, frame " << i;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, NitroLook, ::testing::Values(30, 60, 144));

// An obstacle cuts the look at once wherever the boost stands, and the boost's end does not
// bring it back for a moment.
TEST_F(Switcher, AnObstacleCutsTheLookAtOnceAndTheBoostEndLeavesItOff) {
  struct Case {
    const char* when;
    float afterStart;  // [Units: s] hit this long after the nitro started
    float afterEnd;    // [Units: s] < 0: during the boost, else this long after it ended
  };
  const Case cases[] = {
      {"during the fade-in", 0.05f, -1.0f},
      {"at full weight", 1.0f, -1.0f},
      {"during the fade-out", 2.0f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    volume->weight = 0.0f;
    nitro(true);
    run(c.afterStart);
    if (c.afterEnd >= 0.0f) {
      nitro(false);
      run(c.afterEnd);
    }
    ASSERT_GT(volume->weight, 0.0f);
    hit();
    EXPECT_EQ(volume->weight, 0.0f) << "in the frame of the hit";
    for (float w : run(0.6f)) ASSERT_EQ(w, 0.0f) << "the switch routine was stopped";
    if (c.afterEnd < 0.0f) nitro(false);
    EXPECT_EQ(volume->weight, 0.0f);
    for (float w : run(0.6f)) ASSERT_EQ(w, 0.0f) << "no flash of the look after the crash";
  }
}

TEST_F(Switcher, AnObstacleBeforeAnyBoostClearsTheWeightAndLaterBoostsStillWork) {
  volume->weight = 0.7f;
  hit();
  EXPECT_EQ(volume->weight, 0.0f);
  run(0.2f);
  EXPECT_EQ(volume->weight, 0.0f);
  nitro(true);
  EXPECT_EQ(run(0.3f).back(), 1.0f);
}

// A canister taken while the last boost's look is still fading: the new boost owns the
// weight, and the look stays on for as long as the boost does.
TEST_F(Switcher, ACanisterTakenDuringTheFadeOutBringsTheLookBackAndKeepsIt) {
  for (float gap : {0.0f, 0.1f, 0.2f, 0.34f, 0.45f}) {
    SCOPED_TRACE(gap);
    volume->weight = 0.0f;
    nitro(true);
    run(2.0f);
    nitro(false);
    if (gap > 0.0f) run(gap);
    const float before = volume->weight;
    nitro(true);
    EXPECT_FLOAT_EQ(volume->weight, before) << "the fade-in starts where the fade-out was";
    const std::vector<float> w = run(1.0f);
    for (size_t i = 1; i < w.size(); ++i) ASSERT_GE(w[i], w[i - 1]) << "frame " << i;
    EXPECT_EQ(w.back(), 1.0f) << "the old fade-out must not drag the look down";
    nitro(false);
    run(0.6f);
  }
}

TEST_F(Switcher, AStartEventDuringABoostKeepsTheLookAtFull) {
  nitro(true);
  run(0.5f);
  nitro(true);
  for (float w : run(0.5f)) ASSERT_EQ(w, 1.0f);
}

}  // namespace
