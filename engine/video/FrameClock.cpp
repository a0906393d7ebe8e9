#include "engine/video/FrameClock.h"

#include <cmath>

#include "engine/video/VideoSettings.h"

namespace engine::video {

int FrameClock::slotsFor(double gameTime) {
  if (!started_) {
    started_ = true;
    start_ = gameTime;
    slots_ = 1;
    return 1;
  }
  // Slot k is due at start + k / 60; rounding keeps a float step's drift from losing a slot.
  const double through = std::floor((gameTime - start_) * kFramesPerSecond + 0.5);
  const int64_t due = int64_t(through) + 1;
  if (due <= slots_) return 0;
  const int64_t fill = due - slots_;
  slots_ = due;
  return int(fill);
}

}  // namespace engine::video
