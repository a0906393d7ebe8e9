#pragma once
#include "engine/core/Component.h"
#include "game/race/PositionTrackerSO.h"

// Marks a trigger volume across the course as a checkpoint. A racer's entry counts only when
// this is the racer's next checkpoint in course order, so a craft that turns round, circles
// or weaves over one checkpoint gains no progress by it.
class PositionCheckpoint : public engine::Component {
 public:
  int order = 0;               // scene value: place in the lap, 0 on the lap line [Limit: >= 0]
  int lapCheckpointCount = 0;  // scene value: checkpoints on one lap; 0: every entry counts

  // Adds this checkpoint to `record` when it is the racer's next one; true when it counted.
  bool CountFor(Positioning::PositionTrackerSO& record) const {
    if (lapCheckpointCount > 0 && record.checkPointCount % lapCheckpointCount != order)
      return false;
    record.checkPointCount += 1;
    return true;
  }
};
