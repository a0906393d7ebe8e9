// A paused runtime keeps game time still: no hook, routine or delayed call runs, and each runs
// again on resume exactly as if the paused frames had never been.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using engine::Routine;
using engine::Runtime;

namespace {

// Writes one letter per call into a shared log, with the game time of the call.
class Ticker : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void note(const char* what) { log->push_back(what + std::to_string(time().time)); }
  void onFixedStep() override { note("F"); }
  void onUpdate() override { note("U"); }
  void onLateUpdate() override { note("L"); }
  void later() { note("C"); }
  Routine waits() {
    co_await engine::wait(0.05f);
    note("R");
  }
};

class PauseWatch : public engine::RuntimeSystem {
 public:
  std::vector<std::string>* log = nullptr;
  void onPhase(engine::FramePhase phase, Runtime& r) override {
    if (phase == engine::FramePhase::Render) log->push_back(r.time().paused ? "draw-paused" : "draw");
  }
  void onPauseChanged(bool paused, Runtime&) override {
    log->push_back(paused ? "pause" : "resume");
  }
};

// Runs `frames` frames of 1/60 s, pausing before frame `pauseAt` is run for `pausedFrames`
// frames, and returns the log with the paused frames' draws taken out.
std::vector<std::string> run(int frames, int pauseAt, int pausedFrames, int* pausedDraws) {
  std::vector<std::string> log;
  Runtime r;
  auto& watch = r.addSystem<PauseWatch>();
  watch.log = &log;
  auto& t = r.createObject("t").addComponent<Ticker>();
  t.log = &log;
  t.startRoutine(t.waits());
  t.callLater(&Ticker::later, 0.04f);
  *pausedDraws = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == pauseAt) {
      r.setPaused(true);
      EXPECT_TRUE(r.paused());
      EXPECT_FALSE(r.time().paused) << "not before the next frame";
      const double stillAt = r.time().time;
      for (int i = 0; i < pausedFrames; ++i) {
        r.runFrame(1.0f / 60.0f);
        EXPECT_EQ(r.time().time, stillAt);
        EXPECT_FLOAT_EQ(r.time().realDeltaTime, 1.0f / 60.0f);
        EXPECT_EQ(r.time().deltaTime, 0.0f);
      }
      r.setPaused(false);
    }
    r.runFrame(1.0f / 60.0f);
  }
  std::vector<std::string> kept;
  for (const std::string& line : log)
    if (line == "draw-paused")
      ++*pausedDraws;
    else
      kept.push_back(line);
  return kept;
}

}  // namespace

TEST(Pause, PausedFramesRunNothingOfTheGameAndResumeWhereTheyStopped) {
  int draws = 0;
  const std::vector<std::string> plain = run(8, -1, 0, &draws);
  EXPECT_EQ(draws, 0);
  // Paused in the middle of the routine's wait and of the delayed call's delay.
  for (int pauseAt : {1, 2}) {
    SCOPED_TRACE("paused before frame " + std::to_string(pauseAt));
    const std::vector<std::string> paused = run(8, pauseAt, 30, &draws);
    EXPECT_EQ(draws, 30) << "the picture is still drawn while paused";
    std::vector<std::string> expected = plain;
    // The only difference: the pause and the resume, at the frame boundaries.
    std::vector<std::string> got;
    for (const std::string& line : paused)
      if (line != "pause" && line != "resume") got.push_back(line);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "pause"), 1);
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "resume"), 1);
  }
}

TEST(Pause, StaysPausedUntilAskedAndDoesNotPauseOnItsOwn) {
  Runtime r;
  std::vector<std::string> log;
  auto& t = r.createObject("t").addComponent<Ticker>();
  t.log = &log;
  for (int i = 0; i < 3; ++i) r.runFrame(1.0f / 60.0f);
  EXPECT_FALSE(r.paused());
  const size_t before = log.size();
  r.setPaused(true);
  for (int i = 0; i < 100; ++i) r.runFrame(1.0f / 60.0f);
  EXPECT_EQ(log.size(), before);
  EXPECT_EQ(r.time().frameCount, 103u) << "paused frames still count as frames";
  r.setPaused(false);
  r.runFrame(1.0f / 60.0f);
  EXPECT_GT(log.size(), before);
}
