#pragma once
// The player's jet ski: steering from the joystick, navigation-mesh-bound stepping, lean and
// turn animation, sprays and engine pitch; the speed phases; and the contacts with the
// course and the opponents. The craft is placed directly, never pushed by physics.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/anim/ParameterId.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/race/PositionTrackerSO.h"

namespace engine {
namespace render {
class ParticleSystem;
}
namespace anim {
class Animator;
}
namespace cameras {
class ImpulseSource;
}
namespace input {
class Joystick;
}
namespace nav {
class NavAgent;
}
}  // namespace engine

namespace Utilities {
class Hull;
}

namespace Player {

class PlayerMovementAlt : public engine::Component {
 public:
  // Scene values.
  float moveSpeed = 16.0f;       // [Units: m/s] [Limit: > 0] cruising speed (divides the pitch)
  float nosModifier = 1.6f;      // [Limit: > 0] factor on moveSpeed during a boost
  float rotationSpeed = 100.0f;  // [Units: degrees/s per unit of steering]
  uint32_t opponentLayer = 0;    // layer mask of the opponents' bodies
  uint32_t sideLayer = 0;        // layer mask of the course sides
  engine::input::Joystick* joystick = nullptr;
  Positioning::PositionTrackerSO* positionTracker = nullptr;

  bool onAir = false;  // in a ramp jump

  // Steering and stepping.
  static constexpr float kLeanDegrees = 10.0f;        // [Units: deg] half the full-lock roll
  static constexpr float kLeanRate = 4.0f;            // [Units: 1/s] slerp factor per second
  static constexpr float kTurnAnimThreshold = 0.05f;  // model roll (quaternion z) for a turn pose
  static constexpr float kSidePush = 2.0f;            // steering added toward a wall's run
  static constexpr float kSideRayLength = 3.0f;       // [Units: m]
  static constexpr float kSideReleaseDelay = 0.1f;    // [Units: s] steering held off a wall
  static constexpr float kSprayDeadZone = 0.2f;       // joystick value that starts a spray
  static constexpr float kMeshSnapRadius = 0.3f;      // [Units: m] step target to the mesh
  static constexpr float kMinStep = 0.02f;            // [Units: m] shorter steps are dropped
  static constexpr float kAirPitch = 0.6f;            // engine pitch during a jump
  // Speed phases.
  static constexpr float kGuideSpeedFactor = 1.25f;  // on the guide line, of the default speed
  static constexpr float kSpeedUpTime = 0.75f;       // [Units: s] from rest at the start
  static constexpr float kBoostRiseTime = 0.15f;     // [Units: s]
  static constexpr float kBoostHoldTime = 2.0f;      // [Units: s]
  static constexpr float kRecoverTime = 0.75f;       // [Units: s] back to cruising speed
  static constexpr float kHitSpeedFactor = 0.65f;    // of moveSpeed after an obstacle
  static constexpr float kHitFallTime = 0.25f;       // [Units: s]
  static constexpr float kHitHoldTime = 1.25f;       // [Units: s]
  static constexpr float kEndSlowDownTime = 1.5f;    // [Units: s] to rest after the finish
  // Jumps.
  static constexpr float kNoseUpDegrees = 28.0f;  // [Units: deg]
  static constexpr float kNoseTurnTime = 0.15f;   // [Units: s]
  static constexpr float kNoseDownDelay = 1.4f;   // [Units: s] after take-off
  static constexpr float kJumpHeight = 8.0f;      // [Units: m] the model's local height
  static constexpr float kJumpRiseTime = 0.75f;   // [Units: s] up; as long again down
  // Kicks.
  static constexpr float kKickReach = 1.5f;          // [Units: m] sphere around the craft
  static constexpr float kKickCheckInterval = 0.1f;  // [Units: s]
  static constexpr float kKickCooldown = 2.0f;       // [Units: s]
  static constexpr float kKickSoundDelay = 0.4f;     // [Units: s]

  // Read by tests, the HUD and the autopilot.
  float activeSpeed() const { return _activeSpeed; }
  bool canMove() const { return _canMove; }
  bool isOnNitro() const { return _isOnNitro; }
  bool raceEnded() const { return _raceEnded; }
  float steering() const { return _playerInput.x; }

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onFixedStep() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  // Set-up.
  void RegisterEvents();
  void CacheVariables();
  void SetPositionTracker();
  // Motion.
  void GetInput();
  float GetForward();
  void ReleaseSideHit();
  void StepForward();
  void ChangePitch();
  // Speed phases.
  void ONLevelStart();
  void ONRaceEnded();
  void ONPlayerHitObstacle(glm::vec3 position);
  void ONPlayerOnGuideLine(bool isOn);
  void StartBoost();
  void SetSpeed(float speed);
  engine::Routine StartSpeedUpRoutine();
  engine::Routine NitroSpeedUpRoutine();
  engine::Routine HitSpeedDownRoutine();
  engine::Routine GuideSpeedDownRoutine();
  engine::Routine EndSpeedDownRoutine();
  // Contacts.
  void Jump();
  void SetOnAirDown();
  void CheckForOpponent();
  void ReleaseKick();
  void PlayKickSound();

  float _activeSpeed = 0.0f;
  float _defaultMoveSpeed = 0.0f;
  engine::SceneObject* _jetSki = nullptr;
  engine::RoutineHandle _nitroSpeedRoutine;
  engine::nav::NavAgent* _agent = nullptr;
  Utilities::Hull* _hull = nullptr;  // a bump costs a little of the step
  bool _canMove = false;
  bool _isOnNitro = false;
  engine::cameras::ImpulseSource* _impulse = nullptr;
  glm::vec3 _playerInput{0.0f, 0.0f, 1.0f};
  float _inputX = 0.0f;
  bool _raceEnded = false;
  double _raceStartTime = 0.0;  // [Units: s] game time of GO: the record's finish time counts from it
  engine::SceneObject* _sideRayPoint = nullptr;
  bool _sideHit = false;
  bool _turnLock = false;
  engine::render::ParticleSystem* _leftShower = nullptr;
  engine::render::ParticleSystem* _rightShower = nullptr;
  engine::render::ParticleSystem* _splash = nullptr;
  engine::render::ParticleSystem* _confetti = nullptr;
  bool _showerPlaying = false;
  bool _showersStopped = false;  // both sprays stopped since the last play: stopping again is a no-op
  bool _guideSpeedChange = false;
  engine::RoutineHandle _offGuideRoutine;
  bool _hasKicked = false;
  engine::Handle<engine::SceneObject> _kicked;  // whose kick sound is still to come
  bool _buoyHit = false;
  float _nextCheck = 0.0f;
  engine::anim::Animator* _surferAnimator = nullptr;
  const int _turnLeftHash = engine::anim::parameterId("TurningLeft");
  const int _turnRightHash = engine::anim::parameterId("TurningRight");
  const int _kickRightHash = engine::anim::parameterId("KickRight");
  const int _kickLeftHash = engine::anim::parameterId("KickLeft");
  const int _twerkHash = engine::anim::parameterId("Twerk");
};

}  // namespace Player
