/*
 * Drives the player's craft directly: each frame reads the stick, turns, steps along the
 * navigation mesh and leans the model, while coroutines shape the speed. Hub events and trigger
 * contacts choose the speed phase; the phases write _activeSpeed through SetSpeed, and StepForward
 * and ChangePitch read it. moveSpeed is the cruising speed the ramps work from, and the guide line
 * changes it. A boost or a hit first stops the guide-line slow-down, because two running phases
 * would overwrite each other's speed. _canMove opens at the level start and closes after the final
 * slow-down.
 */
#include "game/player/PlayerMovementAlt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/opponents/OpponentMovement.h"
#include "game/race/Hull.h"
#include "game/race/NitrousOxide.h"
#include "game/race/PositionCheckpoint.h"
#include "game/race/Ramp.h"

namespace Player {
namespace {

Managers::EventManager& hub() {
  return *Managers::EventManager::Instance();
}
Managers::AudioManager& audio() {
  return *Managers::AudioManager::Instance();
}

// Gives null without a model, and play and stop accept null, so a craft with no model still runs,
// just without effects.
engine::render::ParticleSystem* effectAt(engine::SceneObject* model, size_t child) {
  return model ? model->componentOnChild<engine::render::ParticleSystem>(child) : nullptr;
}
void play(engine::render::ParticleSystem* p) {
  if (p) p->play(/*withChildren=*/true);
}
void stop(engine::render::ParticleSystem* p) {
  if (p) p->stop(/*withChildren=*/true);
}

}  // namespace

// ---- Set-up ----------------------------------------------------------------------------

void PlayerMovementAlt::onCreate() {
  RegisterEvents();
  CacheVariables();
  SetPositionTracker();
  audio().ResetSfxVolumes();
}

void PlayerMovementAlt::RegisterEvents() {
  auto& h = hub();
  h.ONPlayerOnGuideLine.subscribe(this, &PlayerMovementAlt::ONPlayerOnGuideLine);
  h.ONPlayerHitObstacle.subscribe(this, &PlayerMovementAlt::ONPlayerHitObstacle);
  h.ONLevelStart.subscribe(this, &PlayerMovementAlt::ONLevelStart);
  h.ONRaceEnded.subscribe(this, &PlayerMovementAlt::ONRaceEnded);
}

void PlayerMovementAlt::CacheVariables() {
  _impulse = getComponent<engine::cameras::ImpulseSource>();
  // Children are found by index, so their order in the scene matters: child 1 is the model that
  // leans and jumps, child 3 the origin of the side ray. Reordering them would bind the wrong
  // objects.
  _sideRayPoint = object().child(3);
  _jetSki = object().child(1);
  _splash = effectAt(_jetSki, 7);
  _leftShower = effectAt(_jetSki, 3);
  _rightShower = effectAt(_jetSki, 4);
  _confetti = effectAt(_jetSki, 5);
  _agent = getComponent<engine::nav::NavAgent>();
  // StepForward places the craft; an agent that also wrote the position would work against it.
  if (_agent) _agent->updatePosition = false;
  _hull = getComponent<Utilities::Hull>();
  if (engine::SceneObject* surfer = _jetSki ? _jetSki->child(2) : nullptr)
    _surferAnimator = surfer->getComponentInChildren<engine::anim::Animator>(true);
  // The guide line changes moveSpeed, so its raised speed is worked out from this copy and
  // repeated reports do not compound.
  _defaultMoveSpeed = moveSpeed;
}

void PlayerMovementAlt::SetPositionTracker() {
  if (!positionTracker) return;
  positionTracker->resetProgress();
  positionTracker->currentSpeed = _activeSpeed;
  positionTracker->maxSpeed = nosModifier * moveSpeed;
}

// ---- Motion ----------------------------------------------------------------------------

void PlayerMovementAlt::onUpdate() {
  if (!_canMove) return;
  const float dt = time().deltaTime;
  // Input comes first, so the turn uses this frame's steering and the step follows the new
  // heading.
  GetInput();
  transform().rotate(engine::math::kUp, rotationSpeed * _playerInput.x * dt);
  StepForward();
  ChangePitch();
  if (onAir || !_jetSki) return;  // lean and turn animation hold during a jump

  auto& model = _jetSki->transform();
  // A quaternion holds half the angle, so 10 degrees here is a 20 degree roll at full stick. The
  // stick scales z alone, which takes the length off 1; normalizing restores it. Stick to the
  // right gives a negative z.
  const float half = glm::radians(kLeanDegrees);
  const glm::quat lean =
      glm::normalize(glm::quat(std::cos(half), 0.0f, 0.0f, -std::sin(half) * _inputX));
  // The cap at 1 makes a frame longer than 0.25 s land on the target lean instead of overshooting
  // it.
  model.setLocalRotation(
      engine::math::slerp(model.localRotation(), lean, std::min(kLeanRate * dt, 1.0f)));

  if (!_surferAnimator) return;
  // The pose follows the model's roll, not the stick, so it changes along with the lean. Full
  // right stick settles near -0.17, well past -0.05.
  const float e = model.localRotation().z;
  if (e > kTurnAnimThreshold) {
    _surferAnimator->setBool(_turnLeftHash, true);
    _surferAnimator->setBool(_turnRightHash, false);
  } else if (e < -kTurnAnimThreshold) {
    _surferAnimator->setBool(_turnLeftHash, false);
    _surferAnimator->setBool(_turnRightHash, true);
  } else if (e > -kTurnAnimThreshold && e < kTurnAnimThreshold) {
    _surferAnimator->setBool(_turnLeftHash, false);
    _surferAnimator->setBool(_turnRightHash, false);
  }
}

void PlayerMovementAlt::GetInput() {
  const float h = joystick ? joystick->horizontal() : 0.0f;
  _inputX = h;
  // Must run before _turnLock is tested: when the ray loses the wall, GetForward sets the lock,
  // and this frame's steering is already held.
  const float s = GetForward();
  constexpr float eps = std::numeric_limits<float>::denorm_min();
  // The sign of s decides the push, not its size: with the stick at 0.5, s = -0.48 gives 0.5 - 2 =
  // -1.5.
  const float steering = s < -eps ? h - kSidePush : s > eps ? h + kSidePush : h;
  if (!_turnLock) _playerInput = {steering, 0.0f, 1.0f};

  if (std::abs(_inputX) > kSprayDeadZone) {
    if (!_showerPlaying) {
      _showerPlaying = true;
      _showersStopped = false;
      play(_inputX > 0.0f ? _leftShower : _rightShower);  // spray on the outer side
    }
  } else if (!_showersStopped) {
    // A stop walks each spray's children into a fresh list: once per straight, not per frame.
    _showerPlaying = false;
    _showersStopped = true;
    stop(_rightShower);
    stop(_leftShower);
  }
}

// Casts a ray ahead for a course side and returns how far the way along it leads to the craft's
// right (positive) or left (negative). Example: heading (0, 0, 1) and normal (-0.6, 0, -0.8) leave
// v = (-0.48, 0, 0.36); with right at (1, 0, 0) the result is -0.48, a turn to the left.
float PlayerMovementAlt::GetForward() {
  glm::vec3 d = transform().forward();
  const float len = glm::length(d);
  if (len > 0.0f) d /= len;
  d.y = 0.0f;
  const glm::vec3 origin =
      _sideRayPoint ? _sideRayPoint->transform().position() : transform().position();
  engine::RaycastHit hit;
  const bool found =
      glm::dot(d, d) > 1e-12f && engine::PhysicsWorld::of(runtime()).raycast(
                                     origin, glm::normalize(d), kSideRayLength, hit, sideLayer);
  if (!found) {
    // The wall was in reach until just now: the last steering, push included, stays in force until
    // ReleaseSideHit clears both flags.
    if (_sideHit) {
      _turnLock = true;
      callLater(&PlayerMovementAlt::ReleaseSideHit, kSideReleaseDelay);
    }
    return 0.0f;
  }
  glm::vec3 n = hit.normal;
  n.y = 0.0f;
  const float nn = glm::dot(n, n);
  // Takes out the part of the heading that runs into the wall; dividing by nn allows for a normal
  // shortened by flattening. Met head-on, nothing is left and neither side is favoured.
  const glm::vec3 v = nn > 0.0f ? d - n * (glm::dot(d, n) / nn) : d;
  glm::vec3 r = transform().right();
  if (glm::dot(r, r) > 0.0f) r = glm::normalize(r);
  _sideHit = true;
  return v.x * r.x + v.z * r.z;
}

void PlayerMovementAlt::ReleaseSideHit() {
  _sideHit = false;
  _turnLock = false;
}

void PlayerMovementAlt::StepForward() {
  const glm::vec3 p = transform().position();
  const glm::vec3 f = transform().forward();
  const float speed = _activeSpeed * (_hull ? _hull->speedFactor() : 1.0f);
  const glm::vec3 candidate = p + glm::vec3(f.x, 0.0f, f.z) * speed * time().deltaTime;
  glm::vec3 onMesh;
  // Without mesh within 0.3 m of the target the craft stays put, which keeps it on the course.
  if (!engine::nav::NavigationService::of(runtime()).samplePosition(candidate, kMeshSnapRadius,
                                                                    onMesh))
    return;
  // At 60 frames per second, 16 m/s makes steps of about 0.27 m, while anything under 1.2 m/s
  // falls below the minimum and is dropped.
  if (glm::distance(onMesh, p) >= kMinStep) transform().setPosition(onMesh);
}

void PlayerMovementAlt::ChangePitch() {
  // Cruising gives 1, on the guide line too, because moveSpeed rises together with the active
  // speed.
  audio().ChangeEnginePitch(onAir ? kAirPitch : _activeSpeed / moveSpeed);
}

// ---- Speed phases ----------------------------------------------------------------------

void PlayerMovementAlt::SetSpeed(float speed) {
  // The one place that writes _activeSpeed, so the tracker's copy stays in step.
  _activeSpeed = speed;
  if (positionTracker) positionTracker->currentSpeed = speed;
}

void PlayerMovementAlt::ONLevelStart() {
  startRoutine(StartSpeedUpRoutine());
  audio().ChangeEnginePitch(1.0f);
  audio().PlayEngineSound();
  audio().PlayWaterSound();
  _canMove = true;
  _raceStartTime = time().time;
}

void PlayerMovementAlt::ONRaceEnded() {
  // _raceEnded is still false at the first report, so a repeated one cannot overwrite the finish
  // time.
  if (positionTracker && !_raceEnded)
    positionTracker->finishTime = static_cast<float>(time().time - _raceStartTime);
  _raceEnded = true;
  startRoutine(EndSpeedDownRoutine());
}

void PlayerMovementAlt::ONPlayerHitObstacle(glm::vec3) {
  // Keeps guide-line reports out until HitSpeedDownRoutine ends, about 0.25 + 1.25 + 0.75 = 2.25 s
  // later.
  _buoyHit = true;
  if (_nitroSpeedRoutine) stopRoutine(_nitroSpeedRoutine);
  if (_offGuideRoutine) {
    // A stopped routine never reaches its own last line, so its flag is cleared here; left set, it
    // would block the next slow-down.
    _guideSpeedChange = false;
    stopRoutine(_offGuideRoutine);
  }
  startRoutine(HitSpeedDownRoutine());
  if (_impulse) _impulse->generateImpulse(glm::vec3(0.0f, 0.0f, 1.0f));
}

void PlayerMovementAlt::ONPlayerOnGuideLine(bool isOn) {
  if (_raceEnded || _buoyHit || !_canMove || _isOnNitro) return;
  if (isOn) {
    if (_offGuideRoutine) {
      _guideSpeedChange = false;
      stopRoutine(_offGuideRoutine);
    }
    // Takes effect without a ramp: 16 m/s becomes 20 at once.
    moveSpeed = _defaultMoveSpeed * kGuideSpeedFactor;
    SetSpeed(_defaultMoveSpeed * kGuideSpeedFactor);
    return;
  }
  moveSpeed = _defaultMoveSpeed;
  // Further off-line reports leave a running slow-down alone instead of restarting it.
  if (_guideSpeedChange) return;
  _guideSpeedChange = true;
  _offGuideRoutine = startRoutine(GuideSpeedDownRoutine());
}

void PlayerMovementAlt::StartBoost() {
  _isOnNitro = true;
  if (_offGuideRoutine) {
    _guideSpeedChange = false;
    stopRoutine(_offGuideRoutine);
  }
  _nitroSpeedRoutine = startRoutine(NitroSpeedUpRoutine());
  hub().OnONNitrousActivate(true);
}

// The ramps read moveSpeed on every pass: a change of cruising speed takes effect at once.
engine::Routine PlayerMovementAlt::StartSpeedUpRoutine() {
  for (EasedRamp ramp(kSpeedUpTime); ramp.step(time().deltaTime);) {
    SetSpeed(ramp.lerp(0.0f, moveSpeed));
    co_await engine::nextFrame();
  }
}

engine::Routine PlayerMovementAlt::NitroSpeedUpRoutine() {
  for (EasedRamp ramp(kBoostRiseTime); ramp.step(time().deltaTime);) {
    // With the header's values 16 m/s rises to 25.6.
    SetSpeed(ramp.lerp(moveSpeed, moveSpeed * nosModifier));
    co_await engine::nextFrame();
  }
  co_await engine::wait(kBoostHoldTime);
  const float r = _activeSpeed;
  for (EasedRamp ramp(kRecoverTime); ramp.step(time().deltaTime);) {
    SetSpeed(ramp.lerp(r, moveSpeed));
    co_await engine::nextFrame();
  }
  _isOnNitro = false;
  hub().OnONNitrousActivate(false);
}

engine::Routine PlayerMovementAlt::HitSpeedDownRoutine() {
  for (EasedRamp ramp(kHitFallTime); ramp.step(time().deltaTime);) {
    // 16 m/s falls to 10.4. The ramp starts from moveSpeed, not from the speed at contact.
    SetSpeed(ramp.lerp(moveSpeed, moveSpeed * kHitSpeedFactor));
    co_await engine::nextFrame();
  }
  co_await engine::wait(kHitHoldTime);
  const float r = _activeSpeed;
  for (EasedRamp ramp(kRecoverTime); ramp.step(time().deltaTime);) {
    SetSpeed(ramp.lerp(r, moveSpeed));
    co_await engine::nextFrame();
  }
  _buoyHit = false;
}

engine::Routine PlayerMovementAlt::GuideSpeedDownRoutine() {
  // This one runs while its clock is at most the duration, the end included.
  const float r = _activeSpeed;
  double clock = 0.0;
  while (clock <= kRecoverTime) {
    const float f = std::clamp(
        Easings::QuadEaseOut(static_cast<float>(clock), 0.0f, 1.0f, kRecoverTime), 0.0f, 1.0f);
    // Heads for the default speed: from 20 to 16 m/s, f = 0.5 gives 18.
    SetSpeed(r + (_defaultMoveSpeed - r) * f);
    clock += time().deltaTime;
    co_await engine::nextFrame();
  }
  _guideSpeedChange = false;
}

engine::Routine PlayerMovementAlt::EndSpeedDownRoutine() {
  audio().PlaySpeedDown();
  for (EasedRamp ramp(kEndSlowDownTime); ramp.step(time().deltaTime);) {
    SetSpeed(ramp.lerp(moveSpeed, 0.0f));
    co_await engine::nextFrame();
  }
  hub().OnONRaceEndStop();
  // Cleared after the ramp, so the craft can still be steered while it coasts to rest.
  _canMove = false;
  if (positionTracker && positionTracker->currentPosition <= 1) {
    if (_surferAnimator) _surferAnimator->setTrigger(_twerkHash);
    play(_confetti);
  }
}

// ---- Contacts --------------------------------------------------------------------------

void PlayerMovementAlt::onTriggerEnter(engine::Collider& other) {
  if (_raceEnded) return;
  engine::SceneObject& o = other.object();
  auto* nitro = o.getComponent<Utilities::NitrousOxide>();
  auto* checkpoint = o.getComponent<PositionCheckpoint>();
  auto* ramp = o.getComponent<Utilities::Ramp>();
  if (nitro) StartBoost();
  // A ramp met again in the air (a craft weaving over it) is flown over: one take-off, one
  // landing per flight, and the model comes back down to the water.
  if (ramp && !onAir) Jump();
  if (checkpoint && positionTracker) checkpoint->CountFor(*positionTracker);
}

void PlayerMovementAlt::Jump() {
  // The model alone flies; the craft keeps stepping along the mesh. The flag also pauses the lean
  // in onUpdate, which would pull against the rotation tweens.
  onAir = true;
  hub().OnONPlayerOnAir(true);
  audio().StopWaterSound();
  if (!_jetSki) return;
  auto& model = _jetSki->transform();
  const glm::vec3 right(1.0f, 0.0f, 0.0f);  // the model's own right axis
  // The two relative turns cancel out. The second ends at 1.4 + 0.15 = 1.55 s, close to touchdown
  // at 1.5 s.
  engine::tween::rotateLocalAxisBy(model, right, -kNoseUpDegrees, kNoseTurnTime);
  engine::tween::rotateLocalAxisBy(model, right, kNoseUpDegrees, kNoseTurnTime)
      .setDelay(kNoseDownDelay);
  // The tween may outlast this component, so the callback goes through a handle and does nothing
  // once it is gone.
  engine::Handle<PlayerMovementAlt> self(this);
  engine::tween::moveLocalY(model, kJumpHeight, kJumpRiseTime)
      .setEase(engine::tween::Ease::OutQuad)
      .setLoops(1, engine::tween::LoopType::PingPong)
      .onComplete([self] {
        if (PlayerMovementAlt* p = self.get()) p->SetOnAirDown();
      });
}

void PlayerMovementAlt::SetOnAirDown() {
  onAir = false;
  play(_splash);
  audio().PlayWaterSound();
  audio().PlaySplashSound(transform().position());
  hub().OnONPlayerOnAir(false);
}

void PlayerMovementAlt::onFixedStep() {
  if (_raceEnded) return;
  const float now = static_cast<float>(time().time);
  if (now < _nextCheck) return;
  _nextCheck = now + kKickCheckInterval;
  CheckForOpponent();
}

void PlayerMovementAlt::CheckForOpponent() {
  if (_hasKicked) return;
  // Room for one collider: with several rivals in reach, the one taken need not be the nearest.
  std::array<engine::Collider*, 1> found{};
  const glm::vec3 p = transform().position();
  if (engine::PhysicsWorld::of(runtime()).overlapSphere(p, kKickReach, found, opponentLayer,
                                                        engine::QueryTriggers::Collide) == 0)
    return;
  engine::SceneObject& opponent = found[0]->object();
  const glm::vec3 op = opponent.transform().position();
  const glm::vec3 toOpponent = op - p;
  const float len = glm::length(toOpponent);
  const glm::vec3 d = len > 0.0f ? toOpponent / len : glm::vec3(0.0f);
  _hasKicked = true;
  hub().OnONOpponentKicked(op);
  if (auto* movement = opponent.getComponent<Opponents::OpponentMovement>()) movement->GetHit();
  // Positive means the rival is on the right. At exactly 0, as with both at the same point, no
  // kick animation plays, yet the kick counts.
  const float s = glm::dot(transform().right(), d);
  if (_surferAnimator) {
    if (s > 0.0f) _surferAnimator->setTrigger(_kickRightHash);
    if (s < 0.0f) _surferAnimator->setTrigger(_kickLeftHash);
  }
  callLater(&PlayerMovementAlt::ReleaseKick, kKickCooldown);
  // One handle is enough: the sound follows after 0.4 s, the next kick after 2 s at the earliest.
  _kicked = engine::Handle<engine::SceneObject>(&opponent);
  callLater(&PlayerMovementAlt::PlayKickSound, kKickSoundDelay);
}

void PlayerMovementAlt::ReleaseKick() {
  _hasKicked = false;
}

// From the rival who took it, where it is by now.
void PlayerMovementAlt::PlayKickSound() {
  if (engine::SceneObject* kicked = _kicked.get()) {
    audio().PlayKickSound(kicked->transform().position());
  } else {
    audio().PlayKickSound();
  }
}

}  // namespace Player
