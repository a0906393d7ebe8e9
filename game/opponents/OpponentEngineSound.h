#pragma once
// A rival's engine, heard from where the rival is: it starts at "GO!" with the player's own,
// its pitch follows the rival's speed as the player's follows the player's, and it fades out
// once the player has finished, so the standings and end screens are not drowned.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Opponents {

class OpponentMovement;

class OpponentEngineSound : public engine::Component {
 public:
  // Scene values.
  engine::audio::AudioSource* engineSource = nullptr;  // placed on the craft
  OpponentMovement* movement = nullptr;                // whose speed sets the pitch
  float volume = 0.9f;       // [Limit: 0..1] at the listener within the reference distance
  float minPitch = 0.6f;     // [Limit: > 0] at rest
  float maxPitch = 1.6f;     // [Limit: >= minPitch] at full nitro
  float fadeSeconds = 3.0f;  // [Units: s] [Limit: > 0] out after the player's finish
  float startOffset = 0.0f;  // [Units: s] [Limit: >= 0] into the loop at "GO!"

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void ONLevelStart();
  void ONRaceEnded();
  engine::Routine FadeOut();

  bool _running = false;
};

}  // namespace Opponents
