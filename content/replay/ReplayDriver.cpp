#include "content/replay/ReplayDriver.h"

#include <algorithm>

#include "content/replay/ReplayRecorder.h"
#include "content/scenes/TimeTrial.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/video/FrameClock.h"
#include "game/player/PlayerMovementAlt.h"

namespace content {

void startReplay(engine::Runtime& runtime, const Replay& replay) {
  engine::seedGlobalRandom(replay.seed);
  if (!replay.randomState.empty()) engine::globalRandom().setState(replay.randomState);
  // A trial is raced alone: the level leaves its rivals out only while the run is on trial.
  if (replay.timeTrial)
    TimeTrial::of(runtime).begin(replay.level);
  else if (auto* trial = runtime.system<TimeTrial>())
    trial->end();
  if (replay.startFrame == 0)
    runtime.restart(replay.level);
  else
    runtime.startAt(replay.level, replay.startTime, replay.fixedTime, replay.startFrame - 1);
}

void ReplayDriver::rewind(engine::Runtime& runtime) {
  next_ = 0;
  handed_ = false;
  looked_ = false;
  joystick_ = nullptr;
  if (keyHeld_)
    engine::input::Input::of(runtime).queue(
        engine::input::InputEvent::keyUp(engine::input::Key::R));
  keyHeld_ = false;
}

int64_t videoFramesOf(const Replay& replay) {
  // The game times the runtime steps through: a race started at the level's load takes its
  // first frame at the clock's start, a late one after its first step; each step is capped as
  // the runtime caps it.
  const float cap = engine::Time{}.maximumDeltaTime;
  double time = replay.startFrame == 0 ? 0.0 : replay.startTime;
  engine::video::FrameClock clock;
  for (size_t i = 0; i < replay.frames.size(); ++i) {
    const ReplayFrame& f = replay.frames[i];
    const float step = f.paused ? 0.0f : std::clamp(f.frameSeconds, 0.0f, cap);
    if (i > 0 || replay.startFrame != 0) time += step;
    clock.slotsFor(time);
  }
  return clock.slots();
}

bool loadPlayableReplay(const std::string& path, const std::string& gameVersion, Replay& replay,
                        std::string& error) {
  if (!readReplay(path, replay, error)) return false;
  if (replay.game != gameVersion) {
    error = path + " was recorded by wakerider " + replay.game + " and this is wakerider " +
            gameVersion + ": it cannot be played";
    return false;
  }
  Replay here;
  if (!describeRaceLevel(replay.level, here)) {
    error = path + " is a race on " + replay.levelFile + ", which this game does not have";
    return false;
  }
  if (here.levelFile != replay.levelFile || here.levelDigest != replay.levelDigest) {
    error =
        path + " was recorded on another version of " + replay.levelFile + ": it cannot be played";
    return false;
  }
  return true;
}

bool ReplayDriver::nextFrame(engine::Runtime& runtime, float& frameSeconds) {
  if (done()) return false;
  const ReplayFrame& f = replay_.frames[next_];
  frameSeconds = f.frameSeconds;
  handed_ = true;
  runtime.setPaused(f.paused);
  // Queued before the frame, the key is what this frame's input latch reads.
  if (f.wayBack != keyHeld_) {
    using engine::input::InputEvent;
    using engine::input::Key;
    engine::input::Input::of(runtime).queue(f.wayBack ? InputEvent::keyDown(Key::R)
                                                      : InputEvent::keyUp(Key::R));
    keyHeld_ = f.wayBack;
  }
  return true;
}

void ReplayDriver::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase == engine::FramePhase::EndOfFrame) {
    if (handed_ && next_ < replay_.frames.size()) ++next_;
    handed_ = false;
    return;
  }
  if (phase != engine::FramePhase::Input || done() || !handed_) return;
  if (!looked_) {
    looked_ = true;
    auto* player = runtime.findComponent<Player::PlayerMovementAlt>();
    joystick_ = player ? player->joystick : nullptr;
  }
  if (joystick_) joystick_->setDriven(glm::vec2(replay_.frames[next_].steering, 0.0f));
}

}  // namespace content
