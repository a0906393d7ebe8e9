#pragma once
// An opponent's progress: counts its checkpoints in course order and its laps, ends its race
// after the level's laps (recording its finish time), shows its name and place on its plate,
// and sends it into catch-up mode when the player leads by 6 checkpoints or more.
#include <vector>

#include "engine/core/Component.h"
#include "game/race/PositionTrackerSO.h"

namespace engine::ui {
class Text;
}
namespace Utilities {
class StartOnStart;
}

namespace Opponents {

class OpponentMovement;

class OpponentPositionTrack : public engine::Component {
 public:
  Positioning::PositionTrackerSO* positionTracker = nullptr;
  Positioning::PositionTrackerSO* playerPositionTracker = nullptr;
  int lapCount = 1;         // lap-line entries counted, plus one
  int totalLapCount = 2;    // scene value: the level's laps [Limit: >= 1]

  bool raceEnded() const { return _raceEnded; }
  bool catchingUpWithPlayer() const { return _catchingUpWithPlayer; }

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  void CheckDistanceToPlayer();

  bool _catchingUpWithPlayer = false;
  double _raceStartTime = 0.0;    // [Units: s] game time of GO
  int _checkpointsAtLastLap = 0;  // the record's count at the last counted lap-line entry
  float _nextDistanceCheck = 0.0f;
  OpponentMovement* _movement = nullptr;
  bool _raceEnded = false;
  std::vector<Utilities::StartOnStart*> _childParticles;
  bool _canTrackPosition = false;
  engine::SceneObject* _tagPlate = nullptr;
  engine::ui::Text* _nameTag = nullptr;
  engine::ui::Text* _positionTag = nullptr;
};

}  // namespace Opponents
