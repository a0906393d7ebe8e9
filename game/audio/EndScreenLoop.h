#pragma once
// A quiet loop under an end screen, so the screen is not left in silence after its jingle:
// it comes in as the jingle ends and plays until the screen goes. One waits for the fail
// screen, one for the success screen. It lives in the level, so the retry or the next level
// (any scene load) takes it away with the screen, fading under the new level's music; it has
// a source of its own and leaves the audio manager's music source to the jingle.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Managers {

class EndScreenLoop : public engine::Component {
 public:
  using Clip = engine::audio::ClipId;

  // Scene values.
  engine::audio::AudioSource* loopSource = nullptr;  // its own source, in the music group
  Clip loopClip = 0;                                 // the loop
  Clip jingle = 0;             // the jingle it follows: it waits this clip's length
  bool afterWin = false;       // the success screen's (else the fail screen's)
  float jingleDelay = 0.0f;    // [Units: s] [Limit: >= 0] from the level's end to the jingle
  float volume = 0.3f;         // [Limit: 0..1] the loop's resting volume
  float fadeInSeconds = 1.0f;  // [Units: s] [Limit: >= 0] from silence to `volume`

  bool playing() const { return loopSource && loopSource->isPlaying(); }

 protected:
  void onStart() override;

 private:
  void OnLevelEnd(bool isSuccess);
  engine::Routine FollowJingle(float jingleSeconds);

  // The level's end screen that this loop plays under; a scene without one (the start-up
  // scene, the playground) never plays the loop.
  engine::Handle<engine::Component> _screen;
};

}  // namespace Managers
