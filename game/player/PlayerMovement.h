#pragma once
// The slalom mover: runs along the world's +z at a constant speed and drifts sideways, toward
// +x while the pointer (a touch, the left mouse button) is held and toward -x while it is
// not, with a yaw tween that shows each change of direction. Course volumes are told apart
// by tag: "Obstacle" stops it and, 1.5 s later, ends the level as failed; "RampStart" takes
// sideways control away for good and flies a scripted jump; "Finish" sets the landing pose.
// It starts with the first frame, without waiting for the race start.
#include <vector>

#include "engine/anim/ParameterId.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
namespace anim {
class Animator;
}
namespace render {
class ParticleSystem;
class TrailRenderer;
}  // namespace render
}  // namespace engine

class PlayerMovement : public engine::Component {
 public:
  // Scene values.
  float forwardSpeed = 14.0f;    // [Units: m/s] [Limit: >= 0]
  float horizontalSpeed = 6.0f;  // [Units: m/s] [Limit: >= 0] sideways drift
  float movementAngle = 25.0f;   // [Units: degrees] yaw shown while drifting toward +x
  std::vector<engine::render::TrailRenderer*> trailEffects;  // switched off at a ramp
  engine::ObjectHandle rollTarget;  // its roll is copied every frame (empty: none)

  // The jump: the height tweens of a ramp start. [Units: s, m]
  static constexpr float kTurnTime = 0.5f;
  static constexpr float kSurferYawDown = 100.0f;  // [Units: degrees] pointer held
  static constexpr float kSurferYawUp = 68.0f;     // [Units: degrees] pointer free
  static constexpr float kRampYawTime = 0.25f;
  static constexpr float kJumpHeight = 3.0f;
  static constexpr float kRiseDelay = 0.25f;
  static constexpr float kRiseTime = 1.0f;
  static constexpr float kLandHeight = 0.1f;
  static constexpr float kFallDelay = 2.0f;
  static constexpr float kFallTime = 1.5f;
  static constexpr float kOnAirDelay = 2.8f;
  static constexpr float kFailDelay = 1.5f;  // from the obstacle to ONLevelEnd(false)

  // What the scene gives the mover to show its state with; each may be null.
  void Bind(engine::anim::Animator* animator, engine::render::ParticleSystem* snowSmoke,
            engine::SceneObject* snowMan);

  void SetOnGroundPosition();  // "OnGround" true
  void SetOnAirBool();         // "OnAir" true
  // Plays the win music; nothing here calls it, a scene may bind it (an animation event).
  void TriggerConfetti();

  // State, for the scene and tests.
  bool canMove() const { return _canMove; }
  bool canSlalom() const { return _canSlalom; }
  bool hasHit() const { return _hasHit; }
  float activeHorizontalSpeed() const { return _activeHorizontalSpeed; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine FailRoutine();
  void OnRampStart();
  void setBool(int id, bool value);

  float _activeForwardSpeed = 0.0f;
  float _activeHorizontalSpeed = 0.0f;
  bool _canMove = false;
  bool _canSlalom = false;
  bool _hasHit = false;
  engine::tween::TweenHandle _rotateTween;
  engine::SceneObject* _surferModel = nullptr;
  engine::anim::Animator* _animator = nullptr;
  engine::render::ParticleSystem* _snowSmoke = nullptr;
  engine::SceneObject* _snowMan = nullptr;

  const int _animatorFinishBool = engine::anim::parameterId("IsFinished");
  const int _animatorOnRampBool = engine::anim::parameterId("OnRamp");
  const int _animatorOnGroundBool = engine::anim::parameterId("OnGround");
  const int _animatorOnAirBool = engine::anim::parameterId("OnAir");
  const int _animatorSpeed = engine::anim::parameterId("Speed");
};
