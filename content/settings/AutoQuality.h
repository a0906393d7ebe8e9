#pragma once
// "Auto" quality: the highest level that holds 60 fps on this machine at the window's size,
// worked out from the game's own frame times. Nothing here reads a clock: the caller feeds the
// real seconds of each frame drawn at level(), so a table of frame times can drive it.
//
//   AutoQuality pick(3);                 // tries the highest of three levels first
//   pick.probeFrame(seconds);            // each frame of the course's opening; true: level()
//                                        // changed, draw the next frames at it
//   pick.raceFrame(seconds);             // each race frame once decided()
//   if (pick.betweenRaces()) ...         // at a scene change: a slow race steps down once
//
// A level is tried for kWarmupFrames (a new level builds its targets and shaders, and those
// frames say nothing) and then kProbeFrames; it holds when the frame at kHoldPercentile of
// them is done within kHoldSeconds. The first level that holds is the choice; the lowest is the
// choice when none does. A race that then runs under kSlowFramesPerSecond for kSlowSeconds in a
// row asks for one level less, taken between races so that no race changes its look halfway.
#include <vector>

namespace content {

class AutoQuality {
 public:
  static constexpr int kWarmupFrames = 6;
  static constexpr int kProbeFrames = 30;
  static constexpr double kHoldPercentile = 0.8;
  // [Units: s] a 60 fps frame slot with half a millisecond for the pacing's sleep and the swap
  static constexpr double kHoldSeconds = 1.0 / 60.0 + 0.0005;
  static constexpr double kSlowFramesPerSecond = 45.0;  // [Units: 1/s]
  static constexpr double kSlowSeconds = 3.0;           // [Units: s] of race time in a row
  static constexpr double kRateWindowSeconds = 1.0;     // [Units: s] a rate is judged per window

  // Probes from the highest of `levels` levels (0 the lowest) down. [Limit: levels >= 1]
  explicit AutoQuality(int levels);
  // A choice kept from an earlier run: nothing to probe; a slow race still steps down once.
  static AutoQuality kept(int levels, int level);

  int level() const { return level_; }
  bool decided() const { return decided_; }
  bool steppedDown() const { return steppedDown_; }
  bool stepDownPending() const { return pending_; }

  // One frame drawn at level() while probing, [Units: s]. True when level() changed (to the
  // next level to try, or for good: see decided()).
  bool probeFrame(double seconds);
  // A frame that says nothing of the level (a scene load, a pause): the frames after it warm
  // up again, and a race's slow run starts again.
  void interrupt();
  // One race frame once decided(), [Units: s].
  void raceFrame(double seconds);
  // Between races: takes a pending step down. True when level() changed.
  bool betweenRaces();

 private:
  AutoQuality(int levels, int level, bool decided);

  int levels_;
  int level_;
  bool decided_;
  int warmup_ = kWarmupFrames;
  std::vector<double> probe_;
  double windowSeconds_ = 0.0;
  int windowFrames_ = 0;
  double slowSeconds_ = 0.0;
  bool pending_ = false;
  bool steppedDown_ = false;
};

}  // namespace content
