#pragma once
// A quiet loop under the fail screen, so the screen is not left in silence after its jingle:
// it comes in as the jingle ends and plays until the screen goes. It lives in the level, so
// the retry (or any other scene load) takes it away with the screen; it has a source of its
// own and leaves the audio manager's music source to the jingle.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace UI {
class FailScreenController;
}

namespace Managers {

class FailScreenLoop : public engine::Component {
 public:
  using Clip = engine::audio::ClipId;

  // Scene values.
  engine::audio::AudioSource* loopSource = nullptr;  // its own source, in the music group
  Clip loopClip = 0;                                 // the loop
  Clip jingle = 0;             // the fail jingle it follows: it waits this clip's length
  float volume = 0.3f;         // [Limit: 0..1] the loop's resting volume
  float fadeInSeconds = 1.0f;  // [Units: s] [Limit: >= 0] from silence to `volume`

  bool playing() const { return loopSource && loopSource->isPlaying(); }

 protected:
  void onStart() override;

 private:
  void OnLevelEnd(bool isSuccess);
  engine::Routine FollowJingle(float jingleSeconds);

  // The level's fail screen; a scene without one (the start-up scene, the playground) never
  // plays the loop.
  engine::Handle<UI::FailScreenController> _screen;
};

}  // namespace Managers
