/*
 * Each call moves a deadline on by one period, sleeps while it is still ahead, and returns the
 * clock's advance since the previous call, sleep included.
 */
#include "engine/app/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine::app {

FramePacer::FramePacer()
    : FramePacer(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FramePacer::beginFrame() {
  double now = clock_();
  if (!started_) {
    started_ = true;
    last_ = deadline_ = now;
    return 0.0;
  }
  if (target_ > 0) {
    const double period = 1.0 / double(target_);
    // At 50 frames per second the period is 0.02 s: 0.015 s late keeps the schedule and shortens
    // the next wait, 0.03 s late restarts it.
    deadline_ += period;
    if (now < deadline_) {
      sleep_(deadline_ - now);
      // Read again, since a sleep can overrun.
      now = clock_();
    } else if (now - deadline_ > period) {
      deadline_ = now;  // more than a frame late: start a fresh schedule
    }
  }
  const double elapsed = now - last_;
  last_ = now;
  return elapsed;
}

}  // namespace engine::app
