#pragma once
// The time trial's replays. The trial just raced opens in the replay viewer from the trial's
// end screen (leaving the viewer goes back to the title menu); the race is the recorder's, so
// it is handed over when it is watched and kept as every race is.
//
// The ghost: the best trial on the course rides beside the player (GhostRider). A ghost's path
// comes from playing its replay headless in a runtime of its own (simulateGhost), which cannot
// run beside the game's: the bests kept from earlier runs are played out at start-up
// (simulateKeptGhosts), and a trial raced in this run that beats its course's ghost becomes the
// ghost from its poses taken live, frame by frame, as simulateGhost takes them.
#include <map>
#include <memory>
#include <string>

#include "content/replay/GhostTrack.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace content {

class ReplayLibrary;
class ReplayRecorder;
struct Replay;

struct TrialGhost {
  std::shared_ptr<const GhostTrack> track;
  double raceTime = 0.0;  // [Units: s from GO] the finish it rode to
};
using TrialGhosts = std::map<std::string, TrialGhost>;  // by BestTimes::key of the course

// The ghosts of the best trials `library` keeps, for every course this game has; a replay that
// cannot be played here is left out. Run it before the game's runtime exists (simulateGhost).
TrialGhosts simulateKeptGhosts(const ReplayLibrary& library, const std::string& gameVersion);

class TrialReplays : public engine::RuntimeSystem {
 public:
  // [Units: s] poses are taken until this long after the finish, as the recorder records
  static constexpr double kAfterFinishSeconds = 20.0;

  // Sets the run's time-trial replay hooks (TimeTrial::replays).
  TrialReplays(engine::Runtime& runtime, ReplayRecorder& recorder, TrialGhosts ghosts = {});

  // The recorder holds a finished trial race on the course (BestTimes::key).
  bool canWatch(const std::string& courseKey) const;
  void watch(engine::Runtime& runtime, const std::string& courseKey);
  // Puts the course's ghost beside the player, from the level's first frame.
  void loadGhost(engine::Runtime& runtime, const std::string& courseKey);
  const TrialGhost* ghost(const std::string& courseKey) const;

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  void onSceneLoaded(engine::Runtime& runtime, int buildIndex);

  ReplayRecorder& recorder_;
  TrialGhosts ghosts_;
  std::shared_ptr<const GhostTrack> ghostDue_;
  double loadTime_ = 0.0;  // [Units: s] game time at the race level's load

  // The trial being raced, taken live.
  bool capturing_ = false;
  std::string capturedCourse_;
  GhostTrack captured_;
  double finishTime_ = -1.0;   // [Units: s from GO] the player's, once finished
  double afterFinish_ = -1.0;  // [Units: s] since the finish
};

}  // namespace content
