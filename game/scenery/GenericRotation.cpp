#include "game/scenery/GenericRotation.h"

#include <cmath>

#include "engine/core/Time.h"

void GenericRotation::onStart() {
  _eulerAngles = transform().localEulerAngles();
}

void GenericRotation::onPresent() {
  _eulerAngles += rotationVector * time().deltaTime;
  // Whole turns dropped, so that the angles keep their precision over a long level.
  for (int axis = 0; axis < 3; ++axis) _eulerAngles[axis] = std::fmod(_eulerAngles[axis], 360.0f);
  transform().setLocalEulerAngles(_eulerAngles);
}
