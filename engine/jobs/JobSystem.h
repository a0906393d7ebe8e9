#pragma once
// Work for the worker threads (oneTBB's pool behind a private implementation). A job is
// scheduled, runs on a worker, and is completed by the one who scheduled it: complete() waits
// for it (helping with its work meanwhile) and only then may its results be read. Jobs write
// into buffers their caller owns and keeps alive until complete() has returned.
//
//   engine::jobs::JobHandle h = engine::jobs::schedule([&] { convert(points); });
//   ...                                 // the main thread goes on
//   engine::jobs::complete(h);          // now `points` may be read
//
// parallelFor splits an index range over the workers and returns when all of it is done.
//
// Small batches run inline on the calling thread: below about a thousand items (points, say)
// waking the workers costs more than they save, and on a machine of many cores the pool spins
// them for nothing (a frame's few hundred points burnt several times the CPU of one core).
#include <cstddef>
#include <functional>
#include <memory>

namespace engine::jobs {

class JobHandle {
 public:
  JobHandle() = default;
  // Scheduled and not yet completed.
  bool valid() const;
  // The job has run to its end (complete() would not wait).
  bool isDone() const;

 private:
  friend JobHandle schedule(std::function<void()> job);
  friend void schedule(JobHandle& handle, void (*run)(void* context), void* context,
                       size_t items);
  friend void complete(JobHandle& handle);
  struct State;
  std::shared_ptr<State> state_;
};

// Starts `job` on a worker thread at once.
JobHandle schedule(std::function<void()> job);
// Batches of fewer items than this run inline.
inline constexpr size_t kInlineItems = 1000;

// The same for a job started every frame: completes what `handle` still runs, then starts
// run(context) on the handle's own storage, so that after the first time nothing is allocated.
// `items` is how much work the job is: below kInlineItems it runs to its end here, at once (the
// handle is then valid and done until completed).
void schedule(JobHandle& handle, void (*run)(void* context), void* context, size_t items);
// Waits for the job to end; an empty handle returns at once. The handle is not valid()
// afterwards (a handle used with the reusing schedule keeps its storage).
void complete(JobHandle& handle);

// body(begin, end) over [0, count) in chunks of at least `grain` indices, on the workers and
// the calling thread; returns when every chunk has run. A range of one chunk (count <= grain)
// runs inline: choose `grain` as the indices worth kInlineItems items.
void parallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body);

// The number of threads the jobs run on (the caller's included).
int workerCount();
// Caps the threads at `count` (>= 1) from now on, for benchmarks and tests; 0 lifts the cap.
void limitWorkers(int count);

}  // namespace engine::jobs
