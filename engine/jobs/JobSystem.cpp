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
};

namespace {
std::mutex gControlMutex;
std::unique_ptr<tbb::global_control> gLimit;
}  // namespace

bool JobHandle::isDone() const { return !state_ || state_->done.load(std::memory_order_acquire); }

JobHandle schedule(std::function<void()> job) {
  JobHandle h;
  h.state_ = std::make_shared<JobHandle::State>();
  JobHandle::State* s = h.state_.get();
  s->group.run([s, job = std::move(job)] {
    job();
    s->done.store(true, std::memory_order_release);
  });
  return h;
}

void complete(JobHandle& handle) {
  if (!handle.state_) return;
  handle.state_->group.wait();
  handle.state_.reset();
}

void parallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body) {
  if (count == 0) return;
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
  gLimit.reset();
  if (count > 0)
    gLimit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                   size_t(count));
}

}  // namespace engine::jobs
