#pragma once
// Turns the frames of a run, each at its game time, into a steady 60 frames per second of game
// time: the video's frame k shows the run's frame nearest to k / 60 s after the first frame
// (a frame at time t fills the slots up to t + half a slot). Frames that fill no slot (game
// time stood still, or steps shorter than 1/60 s) are dropped, and a frame after a long step
// is held over the slots it spans. A run stepping exactly 1/60 s gives each frame one slot.
//
//   FrameClock clock;
//   for each frame: int shown = clock.slotsFor(runtime.time().time);  // 0: do not render it
#include <cstdint>

namespace engine::video {

class FrameClock {
 public:
  // The number of video frames the frame at `gameTime` [Units: s] fills, once per frame in
  // order; the first call always gives 1. Game time that goes back fills nothing.
  int slotsFor(double gameTime);
  // Video frames filled so far.
  int64_t slots() const { return slots_; }

 private:
  bool started_ = false;
  double start_ = 0.0;
  int64_t slots_ = 0;
};

}  // namespace engine::video
