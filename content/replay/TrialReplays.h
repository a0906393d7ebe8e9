#pragma once
// The time trial's replays: the trial just raced opens in the replay viewer from the trial's
// end screen (leaving the viewer goes back to the title menu). The race is the recorder's, so
// it is handed over when it is watched and kept as every race is.
#include <string>

#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}

namespace content {

class ReplayRecorder;
struct Replay;

class TrialReplays : public engine::RuntimeSystem {
 public:
  // Sets the run's time-trial replay hooks (TimeTrial::replays).
  TrialReplays(engine::Runtime& runtime, ReplayRecorder& recorder);

  // The recorder holds a finished trial race on the course (BestTimes::key).
  bool canWatch(const std::string& courseKey) const;
  void watch(engine::Runtime& runtime, const std::string& courseKey);

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  ReplayRecorder& recorder_;
};

}  // namespace content
