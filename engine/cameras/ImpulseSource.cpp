/*
 * Turns either kind of trigger into an Impulse stamped with the current position and game time,
 * and hands it to the camera system. The settings are copied and clamped at that moment, so later
 * edits affect only new shakes.
 */
#include "engine/cameras/ImpulseSource.h"

#include <algorithm>

#include "engine/cameras/CameraSystem.h"
#include "engine/core/Runtime.h"

namespace engine::cameras {

void ImpulseSource::generateImpulse(float strength) {
  emit(strength, glm::vec3(0.0f));
}

void ImpulseSource::generateImpulse(glm::vec3 velocity) {
  const float speed = glm::length(velocity);
  // A zero velocity has no direction to normalize, so it starts nothing.
  if (speed > 0.0f) emit(speed, velocity / speed);
}

void ImpulseSource::emit(float strength, glm::vec3 direction) {
  static uint32_t seeds = 0;
  Impulse i;
  i.origin = transform().position();
  i.startTime = runtime().time().time;
  i.duration = std::max(duration, 1e-3f);
  i.strength = std::max(strength, 0.0f);
  i.amplitude = amplitude;
  i.rotationAmplitude = rotationAmplitude;
  i.frequency = std::max(frequency, 0.01f);
  i.radius = std::max(radius, 0.0f);
  // The counter is shared by all sources, so shakes started together still differ.
  i.seed = ++seeds;
  i.direction = direction;
  CameraSystem::of(runtime()).addImpulse(i);
}

}  // namespace engine::cameras
