/*
 * Runs jobs through one oneTBB task group per handle, whose shared state records whether a job is
 * pending, finished or was run inline. Scheduling sets that state, the task marks it done, and
 * complete() waits on the group and clears it, which makes the handle reusable. Index ranges and
 * the thread cap go straight to oneTBB.
 */
#include "engine/jobs/JobSystem.h"

#include <atomic>
#include <mutex>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace engine::jobs {

struct JobHandle::State {
  tbb::task_group group;
  std::atomic<bool> done{false};
  bool scheduled = false;  // started and not yet completed
  bool inlineRun = false;  // the last start ran on the caller's thread: nothing to wait for
  void (*run)(void*) = nullptr;
  void* context = nullptr;
};

namespace {
std::mutex gControlMutex;
std::unique_ptr<tbb::global_control> gLimit;
}  // namespace

bool JobHandle::valid() const { return state_ && state_->scheduled; }

// An empty or completed handle counts as done; the acquire load pairs with the task's release
// store.
bool JobHandle::isDone() const { return !valid() || state_->done.load(std::memory_order_acquire); }

JobHandle schedule(std::function<void()> job) {
  JobHandle h;
  h.state_ = std::make_shared<JobHandle::State>();
  // The task keeps only this raw pointer, so a handle must hold the state until complete()
  // returns.
  JobHandle::State* s = h.state_.get();
  s->scheduled = true;
  s->group.run([s, job = std::move(job)] {
    job();
    s->done.store(true, std::memory_order_release);
  });
  return h;
}

void schedule(JobHandle& handle, void (*run)(void* context), void* context, size_t items) {
  // Waits first, because a task still running reads the run and context fields overwritten below.
  complete(handle);
  if (!handle.state_) handle.state_ = std::make_shared<JobHandle::State>();
  JobHandle::State* s = handle.state_.get();
  s->run = run;
  s->context = context;
  s->scheduled = true;
  // 999 items run here, 1000 go to the group.
  if (items < kInlineItems) {
    run(context);
    s->inlineRun = true;
    s->done.store(true, std::memory_order_release);
    return;
  }
  s->inlineRun = false;
  s->done.store(false, std::memory_order_relaxed);
  // The task captures one pointer: it fits the task's own storage, nothing to allocate.
  s->group.run([s] {
    s->run(s->context);
    s->done.store(true, std::memory_order_release);
  });
}

void complete(JobHandle& handle) {
  if (!handle.valid()) return;
  if (!handle.state_->inlineRun) handle.state_->group.wait();
  handle.state_->scheduled = false;
}

void parallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body) {
  if (count == 0) return;
  // blocked_range needs a positive grain.
  if (grain == 0) grain = 1;
  if (count <= grain) {
    body(0, count);
    return;
  }
  tbb::parallel_for(tbb::blocked_range<size_t>(0, count, grain),
                    [&](const tbb::blocked_range<size_t>& r) { body(r.begin(), r.end()); });
}

int workerCount() {
  return int(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

void limitWorkers(int count) {
  std::lock_guard<std::mutex> lock(gControlMutex);
  // Dropped first, since oneTBB applies the smallest live limit and an old cap of 2 would override
  // a new 8.
  gLimit.reset();
  if (count > 0)
    gLimit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                   size_t(count));
}

}  // namespace engine::jobs
