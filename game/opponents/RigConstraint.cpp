/*
 * Takes the engine constraint's weight to 0 on a kick and restores it to 1 from a routine, without
 * blocking the caller.
 */
#include "game/opponents/RigConstraint.h"

namespace Opponents {

void RigConstraint::onStart() {
  // The engine qualification matters: inside this class the bare name means the class itself.
  _rigConstraint = getComponent<engine::anim::RigConstraint>();
}

void RigConstraint::HasBeenKicked() {
  startRoutine(KickRoutine());
}

engine::Routine RigConstraint::KickRoutine() {
  if (_rigConstraint) _rigConstraint->setWeight(0.0f);
  co_await engine::wait(1.5f);
  if (_rigConstraint) _rigConstraint->setWeight(1.0f);
}

}  // namespace Opponents
