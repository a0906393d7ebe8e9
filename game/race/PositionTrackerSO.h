#pragma once
// Each racer's progress record. Records are assets that outlive scenes: a level resets
// their counts at its start rather than relying on a scene load.
#include <string>

namespace Positioning {

struct PositionTrackerSO {
  int index = 0;  // the racer's number in the field
  std::string racerName = "New Position Tracker";
  int checkPointCount = 0;    // checkpoints entered since the level's start
  int currentPosition = 0;    // 1 = leading, 0 = not yet ranked
  float currentSpeed = 0.0f;  // [Units: m/s]
  float maxSpeed = 0.0f;      // [Units: m/s]
};

}  // namespace Positioning
