#include "engine/jobs/JobSystem.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine::jobs {
namespace {

TEST(Jobs, AJobRunsOnItsOwnAndItsResultIsThereOnceCompleted) {
  std::vector<int> out(1000, 0);
  std::atomic<bool> release{false};
  JobHandle h = schedule([&] {
    while (!release.load()) std::this_thread::yield();
    for (size_t i = 0; i < out.size(); ++i) out[i] = int(i) * 2;
  });
  ASSERT_TRUE(h.valid());
  // The job is held until the caller lets it go: scheduling never ran it inline.
  EXPECT_FALSE(h.isDone());
  release = true;
  complete(h);
  EXPECT_FALSE(h.valid());
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], int(i) * 2) << i;
  complete(h);  // an empty handle: nothing to wait for
}

// Small or large, on the workers or inline, a job started every frame sees that frame's input.
TEST(Jobs, AJobStartedEveryFrameOnOneHandleRunsEachTimeAfterTheLast) {
  for (size_t items : {size_t{0}, kInlineItems - 1, kInlineItems, size_t{100000}}) {
    struct Frame {
      int runs = 0;
      int seen = -1;  // what the last run saw
      int input = 0;
    } frame;
    JobHandle h;
    for (int i = 0; i < 50; ++i) {
      // Scheduling again first completes the job in flight, so `input` is never read while
      // being written.
      schedule(h, [](void* c) {
        auto* f = static_cast<Frame*>(c);
        f->seen = f->input;
        ++f->runs;
      }, &frame, items);
      ASSERT_TRUE(h.valid()) << items;
      complete(h);
      EXPECT_FALSE(h.valid());
      EXPECT_EQ(frame.seen, i) << items;
      frame.input = i + 1;
    }
    EXPECT_EQ(frame.runs, 50) << items;
  }
}

// A frame's few hundred points are not worth waking the workers for: they run at once, here.
TEST(Jobs, ASmallBatchRunsInlineAndALargeOneOnAWorker) {
  struct Seen {
    std::thread::id thread;
    std::atomic<bool> release{true};
  } seen;
  auto run = [](void* c) {
    auto* s = static_cast<Seen*>(c);
    while (!s->release.load()) std::this_thread::yield();
    s->thread = std::this_thread::get_id();
  };
  JobHandle h;
  schedule(h, run, &seen, kInlineItems - 1);
  EXPECT_TRUE(h.isDone()) << "ran to its end before schedule returned";
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  complete(h);

  seen.release = false;  // held until let go: it cannot have run inline
  schedule(h, run, &seen, kInlineItems);
  EXPECT_FALSE(h.isDone());
  seen.release = true;
  complete(h);
  EXPECT_TRUE(h.isDone());
}

TEST(Jobs, ParallelForCoversEveryIndexOnceWhateverTheGrain) {
  struct Case {
    size_t count, grain;
  };
  for (Case c : {Case{0, 1}, Case{1, 64}, Case{63, 64}, Case{64, 64}, Case{100000, 1024},
                 Case{7, 0}}) {
    std::vector<std::atomic<int>> hits(c.count);
    parallelFor(c.count, c.grain, [&](size_t b, size_t e) {
      for (size_t i = b; i < e; ++i) hits[i].fetch_add(1);
    });
    for (size_t i = 0; i < c.count; ++i)
      ASSERT_EQ(hits[i].load(), 1) << "count " << c.count << " grain " << c.grain << " i " << i;
  }
}

TEST(Jobs, TheWorkerCapHoldsAndLifts) {
  limitWorkers(2);
  EXPECT_EQ(workerCount(), 2);
  limitWorkers(0);
  EXPECT_GE(workerCount(), 1);
}

}  // namespace
}  // namespace engine::jobs
