#pragma once
// Plays a replay's frames into a run that was started as the replay's race was (startReplay):
// before each frame its time step and its pause, in the frame the steering on the player's
// joystick (a driver's value, which wins over every device) and the way-back key. The race
// then goes exactly as it went.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/replay/ReplayFile.h"
#include "engine/core/FrameOrder.h"

namespace engine {
class Runtime;
}
namespace engine::input {
class Joystick;
}

namespace content {

class ReplayDriver : public engine::RuntimeSystem {
 public:
  explicit ReplayDriver(const Replay& replay) : replay_(replay) {}

  // Before a frame: its time step (and its pause asked of the runtime); false once every
  // frame has been played.
  bool nextFrame(engine::Runtime& runtime, float& frameSeconds);
  size_t framesPlayed() const { return next_; }
  bool done() const { return next_ >= replay_.frames.size(); }
  // Back to the first frame, for the race started again (startReplay).
  void rewind(engine::Runtime& runtime);
  const Replay& replay() const { return replay_; }

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  void onSceneUnloaded(engine::Runtime&) override { joystick_ = nullptr, looked_ = false; }

 private:
  const Replay& replay_;
  size_t next_ = 0;
  bool handed_ = false;  // the coming (or running) frame is the replay's next
  bool keyHeld_ = false;
  bool looked_ = false;
  engine::input::Joystick* joystick_ = nullptr;
};

// Starts the runtime's first scene as the replay's race started: the seed, the generator's
// state and the clock at its load, on trial or not as it was raced. The run's settings must already hold its difficulty and
// the level its pilot (setAutopilot).
void startReplay(engine::Runtime& runtime, const Replay& replay);

// The frames a video of the replay holds: 60 a second of its game time, from its first frame to
// its last, the paused ones left out (as engine::video::FrameClock counts the frames of a run).
int64_t videoFramesOf(const Replay& replay);

// Reads the replay at `path` and checks that this game can play it: recorded by this version
// (`gameVersion`) on a course this game has, in the same version. False with `error` one line
// naming the file.
bool loadPlayableReplay(const std::string& path, const std::string& gameVersion, Replay& replay,
                        std::string& error);

}  // namespace content
