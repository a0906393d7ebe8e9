#include "content/replay/ReplayDriver.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "game/player/PlayerMovementAlt.h"

namespace content {

void startReplay(engine::Runtime& runtime, const Replay& replay) {
  engine::seedGlobalRandom(replay.seed);
  if (!replay.randomState.empty()) engine::globalRandom().setState(replay.randomState);
  if (replay.startFrame == 0)
    runtime.start(replay.level);
  else
    runtime.startAt(replay.level, replay.startTime, replay.fixedTime, replay.startFrame - 1);
}

bool ReplayDriver::nextFrame(engine::Runtime& runtime, float& frameSeconds) {
  if (done()) return false;
  const ReplayFrame& f = replay_.frames[next_];
  frameSeconds = f.frameSeconds;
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
    if (next_ < replay_.frames.size()) ++next_;
    return;
  }
  if (phase != engine::FramePhase::Input || done()) return;
  if (!looked_) {
    looked_ = true;
    auto* player = runtime.findComponent<Player::PlayerMovementAlt>();
    joystick_ = player ? player->joystick : nullptr;
  }
  if (joystick_) joystick_->setDriven(glm::vec2(replay_.frames[next_].steering, 0.0f));
}

}  // namespace content
