/*
 * Holds one ghost per course in ghosts_, filled from kept replays and updated as trials are raced.
 * The constructor wires the trial's hooks and the scene-loaded observer to this object. Each scene
 * load settles the capture of the trial before it, then opens a new one if the level is a trial
 * raced by the player. From there onPhase adds a pose a frame at EndOfFrame. loadGhost only marks
 * a ghost as due and the next Input phase builds it, so it has to come after the load observer,
 * which clears that mark.
 */
#include "content/replay/TrialReplays.h"

#include "content/replay/GhostRider.h"
#include "content/replay/GhostTrack.h"
#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayLibrary.h"
#include "content/replay/ReplayRecorder.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TitleMenu.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/PositionTrackerSO.h"

namespace content {
namespace {

bool finishedTrialOn(const Replay* race, const std::string& courseKey) {
  return race && race->timeTrial && race->raceTime && race->course == courseKey;
}

bool watching(engine::Runtime& runtime) {
  const ReplayViewer* viewer = ReplayViewer::of(runtime);
  return viewer && viewer->watching();
}

}  // namespace

TrialGhosts simulateKeptGhosts(const ReplayLibrary& library, const std::string& gameVersion) {
  TrialGhosts ghosts;
  // The race levels are numbered on from the first, up to the first file there is not.
  Replay here;
  // `here` is refilled for each level, and its course is the key for both the library and the map.
  for (int level = TitleMenu::kFirstRace; describeRaceLevel(level, here); ++level) {
    const auto path = library.bestFor(here.course, true);
    if (!path) continue;
    Replay best;
    std::string error;
    if (!loadPlayableReplay(path->string(), gameVersion, best, error)) {
      engine::log::warning(error + " (no ghost for " + here.course + ")");
      continue;
    }
    // The replay's own data must agree with the level it was looked up for; raceTime is also
    // dereferenced below, so it has to be set.
    if (!best.timeTrial || !best.raceTime || best.level != level) continue;
    if (auto track = simulateGhost(best))
      ghosts[here.course] = {std::make_shared<const GhostTrack>(std::move(*track)), *best.raceTime};
  }
  return ghosts;
}

TrialReplays::TrialReplays(engine::Runtime& runtime, ReplayRecorder& recorder, TrialGhosts ghosts)
    : recorder_(recorder), ghosts_(std::move(ghosts)) {
  // The hooks and the observer below capture `this`, so this object must live as long as they can
  // be called.
  auto& hooks = TimeTrial::of(runtime).replays;
  hooks.canWatch = [this](const std::string& key) { return canWatch(key); };
  hooks.watch = [this](engine::Runtime& r, const std::string& key) { watch(r, key); };
  hooks.loadGhost = [this](engine::Runtime& r, const std::string& key, engine::SceneObject&) {
    loadGhost(r, key);
  };
  runtime.addSceneLoadedObserver([this, &runtime](int index) { onSceneLoaded(runtime, index); });
}

bool TrialReplays::canWatch(const std::string& courseKey) const {
  return finishedTrialOn(recorder_.heldRace(), courseKey);
}

void TrialReplays::watch(engine::Runtime& runtime, const std::string& courseKey) {
  if (!canWatch(courseKey)) return;
  recorder_.finish();  // handed over now: kept as it stands, and not recorded on
  auto& viewer = ReplayViewer::watch(runtime, *recorder_.heldRace());
  viewer.setOnLeave([&runtime] { TitleMenu::leaveToMenu(runtime); });
}

const TrialGhost* TrialReplays::ghost(const std::string& courseKey) const {
  const auto it = ghosts_.find(courseKey);
  return it == ghosts_.end() ? nullptr : &it->second;
}

void TrialReplays::loadGhost(engine::Runtime& runtime, const std::string& courseKey) {
  const TrialGhost* best = ghost(courseKey);
  // Sharing the track keeps it alive even if the course's entry in ghosts_ is replaced.
  if (best && best->track->level == runtime.scenes().activeSceneIndex()) ghostDue_ = best->track;
}

// Before the level is built: the trial raced before it is done with, and the next one taken.
void TrialReplays::onSceneLoaded(engine::Runtime& runtime, int buildIndex) {
  // A trial left before its finish still has finishTime_ at -1 and is dropped. With a ghost of
  // 62.4 s, a finish at 61.9 s replaces it; an equal time keeps the old one.
  if (capturing_ && finishTime_ >= 0.0 && !captured_.poses.empty()) {
    const TrialGhost* kept = ghost(capturedCourse_);
    if (!kept || finishTime_ < kept->raceTime)
      ghosts_[capturedCourse_] = {std::make_shared<const GhostTrack>(std::move(captured_)),
                                  finishTime_};
  }
  capturing_ = false;
  captured_ = {};
  ghostDue_.reset();
  finishTime_ = afterFinish_ = -1.0;
  // Pose times count from this load, unlike finishTime_, which counts from GO.
  loadTime_ = runtime.time().time;
  Replay here;
  // A replay being watched is not captured, as capturing_ stays false on this return.
  if (!TimeTrial::of(runtime).on(buildIndex) || watching(runtime) ||
      !describeRaceLevel(buildIndex, here))
    return;
  capturing_ = true;
  capturedCourse_ = here.course;
  captured_.level = buildIndex;
}

void TrialReplays::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  // Built once the level is whole, after everything in it, as GhostSpawner builds one: nothing
  // of the race is built or ordered differently for it.
  if (phase == engine::FramePhase::Input && ghostDue_) {
    buildGhost(runtime, std::move(ghostDue_), loadTime_);
    ghostDue_.reset();
  }
  if (phase != engine::FramePhase::EndOfFrame || !capturing_ || afterFinish_ >= kAfterFinishSeconds)
    return;
  auto* player = runtime.findComponent<Player::PlayerMovementAlt>();
  if (!player) return;
  captured_.poses.push_back(poseOf(player->object(), runtime.time().time - loadTime_));
  const auto& record = runtime.assets<Positioning::PositionTrackerSO>().get("Player");
  if (record.finished()) {
    finishTime_ = record.finishTime;
    // The first finished frame turns -1 into 0 and later ones add their length: at 0.5 s a frame,
    // capture stops 40 frames on.
    afterFinish_ = afterFinish_ < 0.0 ? 0.0 : afterFinish_ + runtime.time().frameDeltaTime;
  }
}

}  // namespace content
