#include "game/core/PlatformFramerateLock.h"

#include "engine/core/Runtime.h"

void PlatformFramerateLock::onStart() {
  engine::Time& time = runtime().time();
  // A zero or negative step would stall the fixed-step loop; keep the engine's then.
  if (lowEndFixedTimeStep > 0.0f) time.fixedDeltaTime = lowEndFixedTimeStep;
  if (!allowUmlimitedFPS && lowEndFPS > 0) time.targetFrameRate = lowEndFPS;
}
