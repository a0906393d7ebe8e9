/*
 * Plays a rival's engine loop from level start until a fade after the race, with its pitch set
 * each frame from the rival's speed. The hub's events switch it on and off, and _running links the
 * steps: set once the loop plays, it lets onUpdate set the pitch and lets the fade start.
 */
#include "game/opponents/OpponentEngineSound.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/Easings.h"
#include "game/core/EventManager.h"
#include "game/opponents/OpponentMovement.h"

namespace Opponents {

void OpponentEngineSound::onStart() {
  auto* hub = Managers::EventManager::Instance();
  hub->ONLevelStart.subscribe(this, &OpponentEngineSound::ONLevelStart);
  hub->ONRaceEnded.subscribe(this, &OpponentEngineSound::ONRaceEnded);
}

void OpponentEngineSound::ONLevelStart() {
  auto* audio = Managers::AudioManager::Instance();
  if (!engineSource || !audio) return;
  engineSource->setClip(audio->engineSound);
  engineSource->setLoop(true);
  engineSource->setVolume(volume);
  engineSource->play();
  // Each rival's loop from its own point, so five engines do not drone in step.
  engine::audio::AudioSystem::of(runtime()).device().setPlaybackPosition(engineSource->id(),
                                                                         startOffset);
  _running = true;
}

// Pitch is the current speed over the base speed: 22.5 over 18 gives 1.25, while a doubled speed
// gives 2 and is cut to maxPitch, 1.6 by default. The moveSpeed check prevents a division by zero.
void OpponentEngineSound::onUpdate() {
  if (!_running || !engineSource || !movement || movement->moveSpeed <= 0.0f) return;
  engineSource->setPitch(
      std::clamp(movement->activeSpeed() / movement->moveSpeed, minPitch, maxPitch));
}

void OpponentEngineSound::ONRaceEnded() {
  if (_running) startRoutine(FadeOut());
}

engine::Routine OpponentEngineSound::FadeOut() {
  for (EasedRamp ramp(fadeSeconds); ramp.step(time().deltaTime);) {
    engineSource->setVolume(ramp.lerp(volume, 0.0f));
    co_await engine::nextFrame();
  }
  engineSource->stop();
  // Cleared only after the fade, so the pitch keeps following the speed while the volume drops.
  _running = false;
}

}  // namespace Opponents
