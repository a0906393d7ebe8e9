/*
 * Drives a rival round its waypoints and varies its speed. AssignNextPoint picks a target,
 * CalculatePath turns it into corners, onUpdate steers and moves towards the current corner, and
 * onLateUpdate advances to the next corner or, after the last, to a new target. Speed is a
 * separate matter: the routines for start, nitro, kick, catch-up and finish share _activeSpeed,
 * which Accelerate reads each frame. Before a kick or catch-up takes over, it stops routines that
 * would overwrite its value.
 */
#include "game/opponents/OpponentMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationService.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/opponents/ChildAnimator.h"
#include "game/opponents/RigConstraint.h"
#include "game/race/Hull.h"

namespace Opponents {

using engine::nav::PathStatus;

void OpponentMovement::onCreate() {
  _agent = getComponent<engine::nav::NavAgent>();
  if (_agent) _agent->updatePosition = false;  // the agent never moves the craft
  _hull = getComponent<Utilities::Hull>();
  _childAnimator = object().getComponentInChildren<ChildAnimator>(true);
}

void OpponentMovement::onStart() {
  // Found by its place among the children, so reordering them changes which object leans in turns.
  _jetSki = object().child(2);
  _rigConstraint = object().getComponentInChildren<RigConstraint>(true);
  _activeSpeed = startSpeed;
  Managers::EventManager::Instance()->ONLevelStart.subscribe(this, &OpponentMovement::ONLevelStart);
}

// The leader bursts on about half the decisions, the second on each one, those further back
// practically never. Position 0, also used without a tracker, counts as the leader's case.
float OpponentMovement::NitroChance(int currentPosition) {
  if (currentPosition <= 1) return 0.5f;
  if (currentPosition == 2) return 1.0f;
  return 0.0f;
}

void OpponentMovement::ONLevelStart() {
  const float now = static_cast<float>(time().time);
  _nextStuckCheck = now + 2.0f;
  _previousPosition = transform().position();
  _nextSpeedAttack = now + rng().range(5.0f, 10.0f);
  AssignNextPoint();
  _raceStarted = true;
  // The delay adds up to 17 to 20 s at startSpeed, then 2 s of easing to moveSpeed.
  _speedDownStart = startRoutine(SpeedDownAfterStartRoutine(2.0f, 15.0f + rng().range(2.0f, 5.0f)));
}

void OpponentMovement::AssignNextPoint() {
  if (_wayPoints.empty()) return;  // an empty loop has no target
  const glm::vec3 s = rng().insideUnitSphere();
  _currentWp = std::clamp(_currentWp, 0, static_cast<int>(_wayPoints.size()) - 1);
  const engine::SceneObject* wp = _wayPoints[static_cast<size_t>(_currentWp)].get();
  const glm::vec3 base = wp ? wp->transform().position() : transform().position();
  _curWpPos = base + glm::vec3(4.0f * s.x, 0.0f, 4.0f * s.z);
  // Already moves on to the waypoint after the target, so _currentWp is not the one being driven
  // to. With four waypoints, index 3 is followed by 0.
  _currentWp = _currentWp >= static_cast<int>(_wayPoints.size()) - 1 ? 0 : _currentWp + 1;
  CalculatePath();
}

void OpponentMovement::CalculatePath() {
  auto& nav = engine::nav::NavigationService::of(runtime());
  switch (nav.calculatePath(transform().position(), _curWpPos, NavPath)) {
    // A partial path ends at the reachable point nearest the target: driving there and on to
    // the next waypoint beats waiting for a path that the mesh may never give.
    case PathStatus::Complete:
    case PathStatus::Partial:
      _pathPoint = NavPath.corners;
      // Corner 0 is the path's start, where the craft already is, so it aims at corner 1.
      _curPoint = 1;
      _foundPath = true;
      _canRotate = true;
      break;
    case PathStatus::Invalid:
      // The old corners stay. If they were used up, onUpdate stops moving the craft and the stuck
      // check asks for a path again.
      _foundPath = false;
      break;
  }
}

void OpponentMovement::onUpdate() {
  if (!_raceStarted) return;
  const float now = static_cast<float>(time().time);

  if (now > _nextStuckCheck) {
    _nextStuckCheck = now + 2.0f;
    // Less than 1 m in about 2 s counts as stuck; at 18 m/s a free craft covers some 36 m.
    if (glm::distance(transform().position(), _previousPosition) < 1.0f) {
      // Back onto the corner passed last and a fresh path to the same target. With no corner
      // yet (the race's first path was not complete) try again from where it stands.
      if (_curPoint >= 1 && _curPoint - 1 < static_cast<int>(_pathPoint.size()))
        transform().setPosition(_pathPoint[static_cast<size_t>(_curPoint - 1)]);
      CalculatePath();
    } else {
      _previousPosition = transform().position();
    }
  }

  if (now > _nextSpeedAttack && !_catchingUp && !_hasBeenKicked) {
    _nextSpeedAttack = now + rng().range(5.0f, 10.0f);
    const float r = rng().range(0.0f, 1.0f);
    const int position = positionTracker ? positionTracker->currentPosition : 0;
    if (r > NitroChance(position)) return;  // no steering and no motion this frame
    _nitroRoutine = startRoutine(NitroSpeedUpRoutine());
  }

  if (_pathPoint.empty() || _curPoint >= static_cast<int>(_pathPoint.size())) return;
  UpdateRotation();
  const glm::vec3 toCorner = _pathPoint[static_cast<size_t>(_curPoint)] - transform().position();
  const float length = glm::length(toCorner);
  const glm::vec3 d = length > 0.0f ? toCorner / length : glm::vec3(0.0f);
  // A corner beside or behind the craft gets a quarter of the speed, which tightens the turn
  // towards it.
  Accelerate(glm::dot(d, transform().forward()) > 0.0f ? 1.0f : 0.25f);
}

void OpponentMovement::UpdateRotation() {
  if (!_canRotate || _pathPoint.empty()) return;
  const float dt = time().deltaTime;
  const glm::vec3 c = _pathPoint[static_cast<size_t>(_curPoint)];
  const glm::vec3 p = transform().position();
  _lookDirection = glm::vec3(c.x - p.x, 0.0f, c.z - p.z);
  // rotationSpeed acts twice, as the angle limit here and as the slerp fraction below. While the
  // corner is far off the heading, doubling it therefore turns the craft about four times as fast.
  const glm::vec3 f =
      engine::math::rotateTowards(transform().forward(), _lookDirection, rotationSpeed * dt, 0.0f);

  if (_jetSki) {
    const float lookLength = glm::length(_lookDirection);
    const float n = lookLength > 0.0f ? _lookDirection.x / lookLength : 0.0f;
    // n runs from -1 to 1, which gives a roll of up to about 12 degrees either way. The four
    // numbers are not of unit length for every n, hence the normalize.
    const glm::quat lean = glm::normalize(glm::quat(0.996f, 0.0f, 0.0f, -0.108f * n));
    auto& model = _jetSki->transform();
    model.setLocalRotation(engine::math::slerp(model.localRotation(), lean, dt));
  }
  // Without this check a vanishing direction would leave lookRotation no heading to build from.
  if (glm::dot(f, f) > 1e-12f) {
    const glm::quat target = engine::math::lookRotation(f, engine::math::kUp);
    transform().setRotation(
        engine::math::slerp(transform().rotation(), target, dt * rotationSpeed));
  }
}

void OpponentMovement::Accelerate(float modifier) {
  modifier = std::clamp(modifier, 0.0f, 1.0f);
  const float speed = _activeSpeed * (_hull ? _hull->speedFactor() : 1.0f);
  transform().translate({0.0f, 0.0f, modifier * speed * time().deltaTime});
}

void OpponentMovement::onLateUpdate() {
  if (!_raceStarted || _pathPoint.empty() || !_foundPath) return;
  if (_curPoint >= static_cast<int>(_pathPoint.size())) return;
  if (glm::distance(transform().position(), _pathPoint[static_cast<size_t>(_curPoint)]) >= 10.0f)
    return;
  ++_curPoint;
  if (_curPoint >= static_cast<int>(_pathPoint.size())) {
    // Must come before AssignNextPoint, which sets it to true again when it finds a path.
    _canRotate = false;
    AssignNextPoint();
  }
}

void OpponentMovement::GetHit() {
  // Set at once, so no nitro or catch-up can begin during the 0.4 s before the hit shows.
  _hasBeenKicked = true;
  callLater(&OpponentMovement::GetHitDelay, 0.4f);
}

void OpponentMovement::GetHitDelay() {
  if (_rigConstraint) _rigConstraint->HasBeenKicked();
  _nextSpeedAttack = static_cast<float>(time().time) + rng().range(5.0f, 10.0f);
  if (_childAnimator) _childAnimator->GetHit();
  stopRoutine(_nitroRoutine);
  stopRoutine(_catchUpSlowDown);
  stopRoutine(_speedDownStart);
  startRoutine(KickedSlowDownRoutine());
}

// At a moveSpeed of 18 the speed drops to 2.7 within 0.1 s, stays there for 1.5 s and returns in
// 0.5 s. The flag falls last, so nitro and catch-up stay barred for the whole 2.1 s.
engine::Routine OpponentMovement::KickedSlowDownRoutine() {
  for (EasedRamp ramp(0.1f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(moveSpeed, 0.15f * moveSpeed);
    co_await engine::nextFrame();
  }
  co_await engine::wait(1.5f);
  const float from = _activeSpeed;
  for (EasedRamp ramp(0.5f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(from, moveSpeed);
    co_await engine::nextFrame();
  }
  _hasBeenKicked = false;
}

void OpponentMovement::SetCatchUpMode() {
  if (_hasBeenKicked || _catchingUp) return;
  _catchingUp = true;
  // A nitro ramp still running would overwrite the doubled speed on its next frame.
  stopRoutine(_nitroRoutine);
  _activeSpeed = 2.0f * moveSpeed;
}

void OpponentMovement::SlowDownAfterCatchUp() {
  if (_hasBeenKicked) return;
  _catchUpSlowDown = startRoutine(CatchUpSpeedDownRoutine());
}

engine::Routine OpponentMovement::CatchUpSpeedDownRoutine() {
  const float from = _activeSpeed;
  for (EasedRamp ramp(2.0f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(from, moveSpeed);
    co_await engine::nextFrame();
  }
  // A fresh wait of 5 to 10 s keeps a burst from following at once. _catchingUp stays set during
  // the ramp, which holds off nitro decisions until then.
  _nextSpeedAttack = static_cast<float>(time().time) + rng().range(5.0f, 10.0f);
  _catchingUp = false;
}

void OpponentMovement::StopMovement() {
  startRoutine(EndSpeedDownRoutine());
}

engine::Routine OpponentMovement::SpeedDownAfterStartRoutine(float duration, float delay) {
  co_await engine::wait(delay);
  for (EasedRamp ramp(duration); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(startSpeed, moveSpeed);
    co_await engine::nextFrame();
  }
}

// Goes from 18 to 22.5 at the default moveSpeed. Ramps and hold take about 3.65 s, less than the 5
// s minimum between decisions, so one burst ends before the next can start.
engine::Routine OpponentMovement::NitroSpeedUpRoutine() {
  for (EasedRamp ramp(0.15f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(moveSpeed, 1.25f * moveSpeed);
    co_await engine::nextFrame();
  }
  co_await engine::wait(3.0f);
  const float from = _activeSpeed;
  for (EasedRamp ramp(0.5f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(from, moveSpeed);
    co_await engine::nextFrame();
  }
}

engine::Routine OpponentMovement::EndSpeedDownRoutine() {
  for (EasedRamp ramp(1.5f); ramp.step(time().deltaTime);) {
    _activeSpeed = ramp.lerp(moveSpeed, 0.0f);
    co_await engine::nextFrame();
  }
  // Cleared after the ramp, so the craft still steers while it slows; from then on both update
  // methods return at once.
  _raceStarted = false;
}

}  // namespace Opponents
