#pragma once
// Keeps frames to the target frame rate by sleeping out the rest of each frame slot, and
// measures the real time between frames. Deadlines advance by whole periods so that the
// rate does not drift; after a long stall the schedule restarts instead of racing to catch up.
// The clock and the sleep are injected so that tests run without waiting.
#include <functional>

namespace engine::app {

class FramePacer {
 public:
  using Clock = std::function<double()>;      // [Units: s] monotonic
  using Sleep = std::function<void(double)>;  // [Units: s]

  FramePacer();  // the steady clock and a real sleep
  FramePacer(Clock clock, Sleep sleep);

  // [Units: 1/s] [Limit: > 0, or <= 0 for unlimited]
  void setTargetFrameRate(int framesPerSecond) { target_ = framesPerSecond; }
  int targetFrameRate() const { return target_; }

  // Call once at the start of every frame: waits for the frame's slot and returns the
  // seconds since the previous call (0 the first time).
  double beginFrame();

 private:
  Clock clock_;
  Sleep sleep_;
  int target_ = 60;
  bool started_ = false;
  double last_ = 0.0;
  double deadline_ = 0.0;
};

}  // namespace engine::app
