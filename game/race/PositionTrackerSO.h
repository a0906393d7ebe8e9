#pragma once
// Each racer's progress record. Records are assets that outlive scenes: a level resets
// their counts at its start rather than relying on a scene load.
#include <string>

namespace Positioning {

struct PositionTrackerSO {
  int index = 0;  // the racer's number in the field
  std::string racerName = "New Position Tracker";
  // Checkpoints passed in course order since the level's start: an entry counts only into
  // the racer's next checkpoint, so going back and forth over one gains nothing.
  int checkPointCount = 0;
  int currentPosition = 0;    // 1 = leading, 0 = not yet ranked
  float currentSpeed = 0.0f;  // [Units: m/s]
  float maxSpeed = 0.0f;      // [Units: m/s]
  // [Units: s] race time (from GO) at which the racer finished its laps; < 0: still racing
  float finishTime = -1.0f;

  bool finished() const { return finishTime >= 0.0f; }
  // What a racer's own component does as it is created: a fresh race.
  void resetProgress() {
    checkPointCount = 0;
    finishTime = -1.0f;
  }
};

}  // namespace Positioning
