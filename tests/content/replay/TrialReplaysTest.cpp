#include "content/replay/TrialReplays.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/RaceLevel.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TrialEnd.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/race/PositionTrackerSO.h"

namespace content {
namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 0) == 0;

// A run on trial on the first course, raced with no hand on the controls (the craft keeps to
// the course by itself), every race handed over kept.
struct TrialRun {
  TrialRun() {
    EXPECT_TRUE(kAssets);
    engine::seedGlobalRandom(7);
    r.addSystem<SettingsModel>(GameSettings{}, SettingsOverlay{}, "Low", std::filesystem::path());
    recorder = &r.addSystem<ReplayRecorder>(r, ReplayRecorder::Setup{"test", 7, ""},
                                            [this](const Replay& race) { handed.push_back(race); });
    replays = &r.addSystem<TrialReplays>(r, *recorder);
    registerBuildList(r.scenes());
    r.setPresenting(false);
    TimeTrial::of(r).begin(2);
    r.start(2);
  }
  ~TrialRun() { r.shutdown(); }
  // As a window runs frames: through the viewer while it is open.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      float seconds = 1.0f / 60.0f;
      if (const auto& source = r.frameSource()) {
        ASSERT_TRUE(source(1.0f / 60.0f, seconds));
      }
      r.runFrame(seconds);
    }
  }
  TrialEnd* end() { return r.findComponent<TrialEnd>(); }

  engine::Runtime r;
  ReplayRecorder* recorder = nullptr;
  TrialReplays* replays = nullptr;
  std::vector<Replay> handed;
};

// From the trial's end screen the race just run opens in the viewer, is kept (handed over)
// once, is not recorded again while it is watched, and leaving goes back to the start-up
// scene off trial.
TEST(TrialReplays, TheTrialJustRunIsWatchedKeptOnceAndLeftToTheMenu) {
  TrialRun run;
  ASSERT_TRUE(run.end());
  const std::string course = run.end()->courseKey;
  run.frames(600);
  EXPECT_FALSE(run.replays->canWatch(course)) << "not before the finish";
  for (int i = 0; i < 20000 && !run.end()->shown(); ++i) run.frames(1);
  ASSERT_TRUE(run.end()->shown());
  EXPECT_TRUE(TimeTrial::of(run.r).canWatchReplay(course));
  EXPECT_FALSE(run.replays->canWatch("Another Bay, 2 laps"));
  EXPECT_TRUE(run.handed.empty());

  TimeTrial::of(run.r).replays.watch(run.r, course);
  ASSERT_EQ(run.handed.size(), 1u);
  const Replay trial = run.handed[0];
  EXPECT_TRUE(trial.timeTrial);
  EXPECT_EQ(trial.course, course);
  ReplayViewer* viewer = ReplayViewer::of(run.r);
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->watching());
  for (int i = 0; i < 40000 && viewer->framesPlayed() < trial.frames.size(); ++i) run.frames(1);
  EXPECT_EQ(viewer->framesPlayed(), trial.frames.size());
  EXPECT_TRUE(TimeTrial::of(run.r).on(2)) << "watched as raced: alone";
  const auto& player = run.r.assets<Positioning::PositionTrackerSO>().get("Player");
  ASSERT_TRUE(player.finished());
  EXPECT_EQ(player.finishTime, *trial.raceTime) << "the same race";
  ASSERT_TRUE(run.end());
  EXPECT_FALSE(run.end()->shown()) << "no end screen over the viewer";
  run.frames(5);
  EXPECT_EQ(run.handed.size(), 1u) << "the playback is not a race played";
  ASSERT_TRUE(run.recorder->heldRace());
  EXPECT_EQ(*run.recorder->heldRace(), trial);

  engine::input::Input::of(run.r).queue(
      engine::input::InputEvent::keyDown(engine::input::Key::Escape));
  run.frames(3);
  EXPECT_FALSE(viewer->watching());
  EXPECT_EQ(run.r.scenes().activeSceneIndex(), 0);
  EXPECT_FALSE(TimeTrial::of(run.r).on(2));
  EXPECT_EQ(run.handed.size(), 1u);
}

}  // namespace
}  // namespace content
