/*
 * Drives coroutine routines through a component that records the frame count at each pass, so a
 * test reads timing and stops from a list of numbers. Starting a routine runs it at once up to its
 * first suspension; later passes happen while the runtime runs frames. Two of the coroutines also
 * copy a shared pointer into a local, and its use count falls back to one once the suspended
 * coroutine has been destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "tests/support/Recorder.h"

using engine::Routine;
using engine::Runtime;
using testing_support::runFrames;

namespace {

// Notes the frame number of every pass; `alive` tells whether the frame still exists.
class Walker : public engine::Component {
 public:
  std::vector<uint64_t> passes;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  engine::RoutineHandle handle;

  Routine waits(float seconds, int times) {
    auto guard = alive;  // released when the frame is destroyed
    for (int i = 0; i < times; ++i) {
      passes.push_back(time().frameCount);
      co_await engine::wait(seconds);
    }
    passes.push_back(time().frameCount);
  }
  Routine everyFrame() {
    auto guard = alive;
    for (;;) {
      passes.push_back(time().frameCount);
      co_await engine::nextFrame();
    }
  }
  Routine stopsItself() {
    passes.push_back(time().frameCount);
    // The first pass runs inside startRoutine, before the caller can store the returned handle.
    // Suspending here gives the test time to assign it, so the stop below acts on this routine and
    // not on an empty handle.
    co_await engine::nextFrame();
    stopRoutine(handle);
    passes.push_back(time().frameCount);  // the pass in progress still completes
    co_await engine::nextFrame();
    // Reached only if the stop failed; it would show up as a third entry in the list.
    passes.push_back(999);
  }
  Routine instant() {
    passes.push_back(time().frameCount);
    co_return;
  }
};

}  // namespace

TEST(Routines, FirstPassRunsInsideTheStartCall) {
  Runtime r;
  auto& w = r.createObject("w").addComponent<Walker>();
  w.startRoutine(w.waits(1.0f, 1));
  EXPECT_EQ(w.passes, (std::vector<uint64_t>{0}));
  EXPECT_FALSE(w.startRoutine(w.instant())) << "a routine that ended in its first pass";
  // Only the routine still waiting is counted; the one that ended in its start call leaves nothing
  // behind.
  EXPECT_EQ(r.routines().activeCount(), 1u);
}

TEST(Routines, WaitsResumeInTheFirstFrameTheirTimeHasPassed) {
  struct Case {
    float seconds;
    uint64_t resumeFrame;  // at 1/60 s per frame, started in frame 0
  } cases[] = {{1.0f, 60}, {0.5f, 30}, {0.25f, 15}, {0.1f, 6}, {0.0f, 0}, {0.001f, 1}, {2.0f, 120}};
  for (const Case& c : cases) {
    Runtime r;
    auto& w = r.createObject("w").addComponent<Walker>();
    // Frame n runs at about n/60 s, so a wait of 0.1 s ends in frame 6. A wait of 0.001 s is not
    // over at time 0 and ends in frame 1, while a zero wait is already over in frame 0.
    w.startRoutine(w.waits(c.seconds, 1));  // before frame 0, at game time 0
    runFrames(r, 200);
    ASSERT_EQ(w.passes.size(), 2u) << c.seconds;
    EXPECT_EQ(w.passes[1], c.resumeFrame) << "wait " << c.seconds;
  }
}

TEST(Routines, NextFrameResumesEveryFrame) {
  Runtime r;
  auto& w = r.createObject("w").addComponent<Walker>();
  runFrames(r, 2);
  w.startRoutine(w.everyFrame());  // started between frames 1 and 2
  runFrames(r, 3);
  EXPECT_EQ(w.passes, (std::vector<uint64_t>{2, 2, 3, 4})) << "first pass, then once per frame";
}

TEST(Routines, StopSemantics) {
  Runtime r;
  auto& w = r.createObject("w").addComponent<Walker>();
  auto h = w.startRoutine(w.everyFrame());
  runFrames(r, 2);
  w.stopRoutine(h);
  EXPECT_EQ(w.alive.use_count(), 1) << "stopping destroys the suspended frame and its locals";
  const auto passes = w.passes.size();
  runFrames(r, 2);
  EXPECT_EQ(w.passes.size(), passes);
  w.stopRoutine(h);  // stopping a stopped routine does nothing
  w.stopRoutine({});

  auto ended = w.startRoutine(w.waits(0.0f, 1));
  runFrames(r, 2);
  w.stopRoutine(ended);  // already ended
  EXPECT_EQ(r.routines().activeCount(), 0u);

  w.passes.clear();
  w.handle = w.startRoutine(w.stopsItself());
  runFrames(r, 3);
  EXPECT_EQ(w.passes.size(), 2u) << "stopping itself ends it after the current pass";
  EXPECT_EQ(r.routines().activeCount(), 0u);
}

TEST(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  Runtime r;
  auto& obj = r.createObject("w");
  auto& w = obj.addComponent<Walker>();
  w.startRoutine(w.everyFrame());
  w.setEnabled(false);
  runFrames(r, 2);
  // One pass in the start call plus one in each of the two frames.
  EXPECT_EQ(w.passes.size(), 3u) << "disabling the component keeps its routines";

  obj.setActive(false);
  // The count drops inside setActive, with no frame run in between.
  EXPECT_EQ(r.routines().activeCount(), 0u);
  obj.setActive(true);
  runFrames(r, 2);
  EXPECT_EQ(w.passes.size(), 3u) << "reactivation does not restart them";

  w.startRoutine(w.everyFrame());
  // The component dies with its object, so this copy is taken first. A count of one afterwards
  // proves that both the component's member and the coroutine's local are gone.
  auto alive = w.alive;
  r.destroy(obj);
  runFrames(r, 1);
  EXPECT_EQ(r.routines().activeCount(), 0u);
  EXPECT_EQ(alive.use_count(), 1);
}
