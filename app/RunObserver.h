#pragma once
// Watches the hub for the whole run: forwards every event to the trace and the report (if
// any) and tells the run when it is over: a headless run always, a windowed one with --levels.
#include <cstdint>
#include <optional>

#include "app/RunReport.h"
#include "app/TraceWriter.h"
#include "engine/core/Runtime.h"
#include "game/core/EventManager.h"

namespace app {

class RunObserver : public Managers::EventObserver {
 public:
  // [Units: s] a run goes on this long after the last result: the end screen's entry
  static constexpr double kEndScreenSeconds = 2.0;
  // [Units: s] standings shown but no result this long after: no result screen to wait for
  static constexpr double kNoResultSeconds = 3.0;
  // [Units: s] a result and no next level this long after: the end screen does not lead on
  static constexpr double kNoNextLevelSeconds = 20.0;
  // [Units: frames] a headless run stops when the race has not progressed (a scene load, the
  // start signal, a lap, a result) for this many frames: 600 s of game time at its 60 frames
  // a second. Counted in frames, not game time, so that a run whose game time stands still
  // (a pause or settings panel left open) ends too. The run has no fixed length: a race of
  // any number of laps goes on for as long as laps are being completed.
  static constexpr uint64_t kNoProgressFrames = 600 * 60;

  RunObserver(engine::Runtime& runtime, TraceWriter* trace, RunReport* report)
      : runtime_(runtime), trace_(trace), report_(report) {
    Managers::EventManager::setObserver(runtime_, this);
  }
  ~RunObserver() override { Managers::EventManager::setObserver(runtime_, nullptr); }

  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override {
    if (trace_) trace_->onEventRaised(event, payload);
    if (report_) report_->onEventRaised(event, payload);
    const double now = runtime_.time().time;
    if (event == "ONLevelStart" || event == "ONLapPointPassed" || event == "ONLevelEnd")
      progressFrame_ = runtime_.time().frameCount;
    if (event == "ONLevelEnd") {
      ++levelsEnded_;
      if (const bool* won = std::get_if<bool>(&payload)) lastResult_ = *won;
      lastEndAt_ = now;
      shownAt_.reset();
    } else if (event == "ONStandingsHaveShown") {
      shownAt_ = now;
    }
  }
  // A scene loaded after a result: the end screen led on (or back) to a level.
  void onSceneLoaded(int levels) {
    if (lastEndAt_ && levelsEnded_ >= levels) finished_ = true;
    lastEndAt_.reset();
    shownAt_.reset();
    progressFrame_ = runtime_.time().frameCount;
  }

  int levelsEnded() const { return levelsEnded_; }
  std::optional<bool> lastResult() const { return lastResult_; }

  // Whether nothing has moved the run on for kNoProgressFrames (a craft stuck for good, or a
  // game standing still).
  bool stalled() const { return runtime_.time().frameCount >= progressFrame_ + kNoProgressFrames; }

  // Whether a run that is to play `levels` levels has nothing more to show.
  bool runOver(int levels) const {
    const double now = runtime_.time().time;
    if (finished_) return true;  // enough levels played; the next one is not wanted
    if (shownAt_ && now >= *shownAt_ + kNoResultSeconds) return true;
    if (!lastEndAt_) return false;
    if (levelsEnded_ >= levels) return now >= *lastEndAt_ + kEndScreenSeconds;
    return now >= *lastEndAt_ + kNoNextLevelSeconds;
  }

 private:
  engine::Runtime& runtime_;
  TraceWriter* trace_;
  RunReport* report_;
  int levelsEnded_ = 0;
  std::optional<bool> lastResult_;
  bool finished_ = false;
  std::optional<double> lastEndAt_;  // [Units: s] game time of the last result, in this scene
  std::optional<double> shownAt_;    // [Units: s] standings shown, result still to come
  uint64_t progressFrame_ = 0;       // the frame in which the run last moved on
};

}  // namespace app
