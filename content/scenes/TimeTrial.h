#pragma once
// A time trial: one course raced alone, against the clock and the best time-trial race on it.
// What the run keeps between the title menu and the race level: the course on trial (none:
// every race level races as usual, with its rivals). The course is the same course; only the
// rivals stay away, and the end screen offers Retry, Watch replay and Menu.
//
// Replays of trial races come from elsewhere; they plug in through `replays`:
//   TimeTrial::of(r).replays.canWatch = [](const std::string& key) { return haveReplay(key); };
// Until `canWatch` says yes, "Watch replay" stays disabled; `loadGhost` is called once the
// trial's player craft is built, before the count-down, and may put a ghost beside it.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/FrameOrder.h"

namespace engine {
class SceneObject;
}

namespace content {

class TimeTrial : public engine::RuntimeSystem {
 public:
  static TimeTrial& of(engine::Runtime& runtime);

  // The race level at build index `scene` is a time trial from its next load on.
  void begin(int scene) { scene_ = scene; }
  void end() { scene_.reset(); }
  bool on(int scene) const { return scene_ == scene; }

  struct ReplayHooks {
    // `courseKey`: BestTimes::key of the course as raced.
    std::function<bool(const std::string& courseKey)> canWatch;
    std::function<void(engine::Runtime&, const std::string& courseKey)> watch;
    std::function<void(engine::Runtime&, const std::string& courseKey,
                       engine::SceneObject& playerCraft)>
        loadGhost;
  };
  ReplayHooks replays;

  bool canWatchReplay(const std::string& courseKey) const {
    return replays.canWatch && replays.canWatch(courseKey);
  }

  void onPhase(engine::FramePhase, engine::Runtime&) override {}

 private:
  std::optional<int> scene_;
};

}  // namespace content
