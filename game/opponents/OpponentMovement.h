#pragma once
// A computer racer: drives a closed loop of waypoints, aiming at a random point near each,
// along navigation-mesh paths from corner to corner, with speed phases on timed routines.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "game/race/PositionTrackerSO.h"

namespace engine::nav {
class NavAgent;
}

namespace Utilities {
class Hull;
}

namespace Opponents {

class ChildAnimator;
class RigConstraint;

class OpponentMovement : public engine::Component {
 public:
  // Scene values.
  std::vector<engine::ObjectHandle> _wayPoints;  // driving order; only positions are read
  float rotationSpeed = 5.0f;                    // [Units: rad/s] heading turn rate, also smoothing
  float moveSpeed = 18.0f;                       // [Units: m/s] [Limit: > 0] base speed
  float startSpeed = 18.0f;                      // [Units: m/s] from the start until the slow-down
  Positioning::PositionTrackerSO* positionTracker = nullptr;
  engine::Random* random = nullptr;  // null: the global generator

  engine::nav::NavPath NavPath;  // the latest path calculation

  void Accelerate(float modifier);
  void StopMovement();
  // A kick landed: the rider is hit 0.4 s later and the craft crawls for a while.
  void GetHit();
  // Catch-up mode: double speed until the player's lead has nearly gone.
  void SetCatchUpMode();
  void SlowDownAfterCatchUp();
  bool catchingUp() const { return _catchingUp; }
  bool hasBeenKicked() const { return _hasBeenKicked; }

  // The chance of a nitro burst at a decision, by race position (0 = not ranked yet).
  static float NitroChance(int currentPosition);

  // Read by tests, the catch-up and the hit reactions.
  float activeSpeed() const { return _activeSpeed; }
  void setActiveSpeed(float speed) { _activeSpeed = speed; }
  bool raceStarted() const { return _raceStarted; }
  const std::vector<glm::vec3>& pathPoints() const { return _pathPoint; }
  int curPoint() const { return _curPoint; }
  bool foundPath() const { return _foundPath; }
  const glm::vec3& curWpPos() const { return _curWpPos; }
  int currentWp() const { return _currentWp; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

  // Routines shared with the hit reactions and the catch-up rule.
  engine::Routine NitroSpeedUpRoutine();
  engine::Routine SpeedDownAfterStartRoutine(float duration, float delay);
  engine::Routine EndSpeedDownRoutine();
  engine::Routine KickedSlowDownRoutine();
  engine::Routine CatchUpSpeedDownRoutine();

  float _activeSpeed = 0.0f;
  bool _catchingUp = false;
  bool _hasBeenKicked = false;
  engine::RoutineHandle _nitroRoutine;
  engine::RoutineHandle _catchUpSlowDown;
  engine::RoutineHandle _speedDownStart;
  engine::SceneObject* _jetSki = nullptr;

 private:
  void ONLevelStart();
  void GetHitDelay();
  void AssignNextPoint();
  void CalculatePath();
  void UpdateRotation();
  engine::Random& rng() const { return random ? *random : engine::globalRandom(); }

  std::vector<glm::vec3> _pathPoint;
  int _currentWp = 0;
  glm::vec3 _curWpPos{0.0f};
  int _curPoint = 0;
  bool _foundPath = false;
  glm::vec3 _lookDirection{0.0f};
  bool _canRotate = false;
  float _nextSpeedAttack = 0.0f;
  bool _raceStarted = false;
  glm::vec3 _previousPosition{0.0f};
  float _nextStuckCheck = 0.0f;
  engine::nav::NavAgent* _agent = nullptr;
  Utilities::Hull* _hull = nullptr;  // a bump costs a little of the step
  RigConstraint* _rigConstraint = nullptr;
  ChildAnimator* _childAnimator = nullptr;
};

}  // namespace Opponents
