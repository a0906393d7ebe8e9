/*
 * Moves the player by writing the position each frame: constant forward speed plus a sideways
 * speed whose sign follows the pointer. Tweens add the yaw and, on a ramp, the height, while
 * trigger tags switch between slalom, jump, finish and failure. _canMove gates the whole update
 * and _canSlalom only the steering, so a jump still travels forward. Bind supplies the animator
 * and the snow effects, and each is checked for null before use.
 */
#include "game/player/PlayerMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"

using engine::tween::Ease;

void PlayerMovement::Bind(engine::anim::Animator* animator,
                          engine::render::ParticleSystem* snowSmoke, engine::SceneObject* snowMan) {
  _animator = animator;
  _snowSmoke = snowSmoke;
  _snowMan = snowMan;
}

void PlayerMovement::onStart() {
  _canMove = true;
  _canSlalom = true;
  _surferModel = object().child(1);
  _activeForwardSpeed = forwardSpeed;
}

void PlayerMovement::onUpdate() {
  if (!_canMove) return;
  const float dt = time().deltaTime;
  if (_canSlalom) {
    const auto& input = engine::input::Input::of(runtime());
    // Speed is set from the held state every frame, whereas the turning tweens below start only on
    // a press or release.
    _activeHorizontalSpeed = input.pointerHeld() ? horizontalSpeed : -horizontalSpeed;
    // A press and release inside one frame starts only the press's tweens.
    const bool down = input.pointerDown();
    if (down || input.pointerUp()) {
      _rotateTween =
          engine::tween::rotateYTo(transform(), down ? movementAngle : -movementAngle, kTurnTime)
              .setEase(Ease::OutQuad);
      if (_surferModel)
        engine::tween::rotateLocalYTo(_surferModel->transform(),
                                      down ? kSurferYawDown : kSurferYawUp, kTurnTime)
            .setEase(Ease::OutQuad);
    }
  }
  // Only the roll is copied from the target; the object's own pitch and yaw are kept, so the
  // slalom turn survives.
  if (engine::SceneObject* roll = rollTarget.get()) {
    const glm::vec3 own = engine::math::toEuler(transform().rotation());
    const float z = engine::math::toEuler(roll->transform().rotation()).z;
    transform().setRotation(engine::math::fromEuler(own.x, own.y, z));
  }
  // Adds nothing to the height, which leaves y to the jump tweens.
  transform().setPosition(transform().position() +
                          glm::vec3(_activeHorizontalSpeed * dt, 0.0f, _activeForwardSpeed * dt));
}

void PlayerMovement::onTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.object();
  if (o.compareTag("Obstacle")) {
    // A second obstacle must not start another FailRoutine and so report the level's end twice.
    if (_hasHit) return;
    _hasHit = true;
    _canMove = false;
    startRoutine(FailRoutine());
    if (_snowSmoke) _snowSmoke->play(/*withChildren=*/true);
    if (_snowMan) _snowMan->setActive(true);
  } else if (o.compareTag("Finish")) {
    setBool(_animatorOnRampBool, false);
    setBool(_animatorOnGroundBool, true);
  } else if (o.compareTag("RampStart")) {
    OnRampStart();
  }
}

void PlayerMovement::OnRampStart() {
  _canSlalom = false;
  // A slalom turn still in progress would compete with the tween that brings the yaw back to 0.
  _rotateTween.kill();
  for (engine::render::TrailRenderer* trail : trailEffects)
    if (trail) trail->setEnabled(false);
  setBool(_animatorOnRampBool, true);
  // onUpdate keeps adding this speed even with steering off, so without the reset the craft would
  // drift sideways through the jump.
  _activeHorizontalSpeed = 0.0f;
  engine::Transform& t = transform();
  engine::tween::rotateYTo(t, 0.0f, kRampYawTime).setEase(Ease::OutQuad);
  engine::tween::moveY(t, kJumpHeight, kRiseTime).setEase(Ease::OutQuad).setDelay(kRiseDelay);
  // Rise and fall both drive y and are queued together, so their delays decide the order. The
  // callback holds a bare this pointer, hence the link to the component.
  engine::tween::moveY(t, kLandHeight, kFallTime)
      .setEase(Ease::OutQuad)
      .setDelay(kFallDelay)
      .linkTo(*this)
      .onComplete([this] { SetOnGroundPosition(); });
  callLater(&PlayerMovement::SetOnAirBool, kOnAirDelay);
}

// The animation speed drops to 0 first, and the level is reported as lost only after kFailDelay,
// which leaves the snow effects time to be seen.
engine::Routine PlayerMovement::FailRoutine() {
  if (_animator) _animator->setFloat(_animatorSpeed, 0.0f);
  co_await engine::wait(kFailDelay);
  if (auto* hub = Managers::EventManager::Instance()) hub->OnONLevelEnd(false);
}

void PlayerMovement::SetOnGroundPosition() {
  setBool(_animatorOnGroundBool, true);
}

void PlayerMovement::SetOnAirBool() {
  setBool(_animatorOnAirBool, true);
}

// Only starts the win music, and does nothing when there is no audio manager.
void PlayerMovement::TriggerConfetti() {
  if (auto* audio = Managers::AudioManager::Instance()) audio->PlayWinMusic();
}

// The null check lives here so that callers can set flags without an animator bound.
void PlayerMovement::setBool(int id, bool value) {
  if (_animator) _animator->setBool(id, value);
}
