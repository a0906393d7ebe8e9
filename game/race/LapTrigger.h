#pragma once
// The lap line: reports each crossing by the player's craft, armed 2 s after the start and
// blind for 2 s after each crossing. A crossing counts only the way the course runs (the
// line's forward axis) and only once the craft has been round most of the lap since the
// last one, so turning round at the line, or back and forth over it, laps nothing.
#include "engine/core/Component.h"
#include "game/race/PositionTrackerSO.h"

namespace engine {
class BoxCollider;
}

namespace Utilities {

class LapTrigger : public engine::Component {
 public:
  // Scene value: checkpoints on one lap. [Limit: >= 0; 0: no checkpoint rule]
  int lapCheckpointCount = 0;
  // Share of a lap's checkpoints a craft must pass between two counted crossings.
  static constexpr float kLapShare = 0.75f;

  // Whether a craft that has passed `checkpointsSinceLastLap` checkpoints in course order
  // since its last counted crossing has been round enough of the lap for this one to count.
  // The player's crossings and the rivals' own lap counts go by the same rule.
  static bool CoversLap(int checkpointsSinceLastLap, int lapCheckpointCount);

 protected:
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void ONLevelStart();
  void StartDelay();
  void PassReset();

  bool acceptsCrossing(const engine::SceneObject& craft,
                       const Positioning::PositionTrackerSO* record) const;

  bool _passed = false;
  int _checkpointsAtLastLap = 0;  // the craft's checkpoint count at the last counted crossing
  engine::BoxCollider* _collider = nullptr;
};

}  // namespace Utilities
