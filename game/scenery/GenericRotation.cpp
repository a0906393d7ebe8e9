#include "game/scenery/GenericRotation.h"

#include <cmath>

#include "engine/core/Time.h"

void GenericRotation::onStart() {
  _eulerAngles = transform().localEulerAngles();
  _written = transform().localRotation();
}

void GenericRotation::onPresent() {
  // Turned by something else since the last frame (a tween, a script, a placement): the
  // object's own angles are what this adds to from now on.
  if (transform().localRotation() != _written) _eulerAngles = transform().localEulerAngles();
  _eulerAngles += rotationVector * time().deltaTime;
  // Whole turns dropped, so that the angles keep their precision over a long level.
  for (int axis = 0; axis < 3; ++axis) _eulerAngles[axis] = std::fmod(_eulerAngles[axis], 360.0f);
  transform().setLocalEulerAngles(_eulerAngles);
  _written = transform().localRotation();
}
