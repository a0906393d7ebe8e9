#include "content/replay/TrialReplays.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/replay/GhostRider.h"
#include "content/replay/ReplayLibrary.h"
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
  explicit TrialRun(TrialGhosts ghosts = {}) {
    EXPECT_TRUE(kAssets);
    engine::seedGlobalRandom(7);
    r.addSystem<SettingsModel>(GameSettings{}, SettingsOverlay{}, "Low", std::filesystem::path());
    recorder = &r.addSystem<ReplayRecorder>(r, ReplayRecorder::Setup{"test", 7, ""},
                                            [this](const Replay& race) { handed.push_back(race); });
    replays = &r.addSystem<TrialReplays>(r, *recorder, std::move(ghosts));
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
  void toEndScreen() {
    for (int i = 0; i < 20000 && end() && !end()->shown(); ++i) frames(1);
    ASSERT_TRUE(end() && end()->shown());
  }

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
  run.toEndScreen();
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

// A trial raced in this run becomes its course's ghost when it beats the kept one (or there is
// none), and rides in the next trial on the course; its path is the one simulateGhost plays
// out of the race's replay, pose for pose.
TEST(TrialReplays, ATrialThatBeatsTheGhostRidesAsTheNextGhost) {
  const struct {
    const char* what;
    std::optional<double> keptTime;  // a kept ghost's finish
    bool replaced;
  } cases[] = {
      {"no ghost yet", std::nullopt, true},
      {"a faster ghost stays", 1.0, false},
      {"a slower ghost goes", 1e6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto keptTrack = std::make_shared<GhostTrack>();
    keptTrack->level = 2;
    keptTrack->poses.push_back({0.0, glm::vec3(1.0f, 2.0f, 3.0f)});
    TrialGhosts kept;
    Replay raced;
    ASSERT_TRUE(describeRaceLevel(2, raced));
    const std::string course = raced.course;
    std::shared_ptr<const GhostTrack> riding;
    if (c.keptTime) kept[course] = {keptTrack, *c.keptTime};
    {
      TrialRun run(kept);
      run.frames(1);
      EXPECT_EQ(run.r.findComponent<GhostRider>() != nullptr, c.keptTime.has_value());
      run.toEndScreen();
      run.r.scenes().loadScene(2);  // Retry
      run.frames(2);
      ASSERT_EQ(run.handed.size(), 1u);
      raced = run.handed[0];
      const TrialGhost* ghost = run.replays->ghost(course);
      ASSERT_TRUE(ghost);
      EXPECT_EQ(ghost->track == keptTrack, !c.replaced);
      EXPECT_EQ(ghost->raceTime, c.replaced ? *raced.raceTime : *c.keptTime);
      const GhostRider* rider = run.r.findComponent<GhostRider>();
      ASSERT_TRUE(rider) << "the ghost rides in the retried trial";
      EXPECT_EQ(rider->track, ghost->track);
      riding = ghost->track;
    }
    if (!c.replaced) continue;
    // Now that no runtime runs: the same path out of the replay.
    const auto simulated = simulateGhost(raced);
    ASSERT_TRUE(simulated);
    ASSERT_EQ(riding->poses.size(), simulated->poses.size());
    for (size_t i = 0; i < simulated->poses.size(); i += 97) {
      EXPECT_EQ(riding->poses[i].t, simulated->poses[i].t) << i;
      EXPECT_EQ(riding->poses[i].position, simulated->poses[i].position) << i;
      EXPECT_EQ(riding->poses[i].rotation, simulated->poses[i].rotation) << i;
      EXPECT_EQ(riding->poses[i].lean, simulated->poses[i].lean) << i;
    }
  }
}

// The bests kept from earlier runs are played out at start-up: a course's best trial is its
// ghost, the best race on it is not.
TEST(TrialReplays, KeptBestTrialsArePlayedOutAsTheCoursesGhosts) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("wr_trial_ghosts_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Replay trial;
  {
    TrialRun run;
    run.toEndScreen();
    run.recorder->finish();
    ASSERT_EQ(run.handed.size(), 1u);
    trial = run.handed[0];
  }
  const ReplayLibrary library(dir);
  std::string error;
  EXPECT_TRUE(simulateKeptGhosts(library, "test").empty());
  Replay race = trial;
  race.timeTrial = false;
  ASSERT_TRUE(library.keep(race, error)) << error;
  EXPECT_TRUE(simulateKeptGhosts(library, "test").empty()) << "a race is no trial's ghost";
  ASSERT_TRUE(library.keep(trial, error)) << error;
  EXPECT_TRUE(simulateKeptGhosts(library, "another version").empty());
  const TrialGhosts ghosts = simulateKeptGhosts(library, "test");
  ASSERT_EQ(ghosts.size(), 1u);
  ASSERT_EQ(ghosts.count(trial.course), 1u);
  const TrialGhost& ghost = ghosts.at(trial.course);
  EXPECT_EQ(ghost.raceTime, *trial.raceTime);
  EXPECT_EQ(ghost.track->level, 2);
  EXPECT_EQ(ghost.track->poses.size(), trial.frames.size());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content
