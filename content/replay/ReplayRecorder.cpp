/*
 * Turns a running race into a Replay, one frame at a time. A scene load closes the race before it
 * and notes the starting clock and random state; then the frame phases do the rest: Input finds
 * the player's joystick once, Tweens samples steering and the way-back key, and EndOfFrame appends
 * the frame. finish() ends a recording from any of three sides: the next load, the time or frame
 * limit, or the end of the run.
 */
#include "content/replay/ReplayRecorder.h"

#include "content/AudioAssets.h"
#include "content/course/LevelLoader.h"
#include "content/replay/ReplayViewer.h"
#include "content/scenes/TimeTrial.h"
#include "content/settings/Difficulty.h"
#include "content/settings/GameSettings.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/WholeFile.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/PositionTrackerSO.h"

namespace content {

bool describeRaceLevel(int buildIndex, Replay& replay) {
  const std::string name = levelFileName(buildIndex);
  if (name.empty()) return false;
  const std::string path = assetDirectory() + "/levels/" + name;
  std::string bytes, why, error;
  if (engine::files::readWhole(path, 8 << 20, bytes, why) != engine::files::ReadResult::Read)
    return false;
  LevelData level;
  if (!readLevelText(bytes, path, level, error)) return false;
  // Filled in after the file has been both read and parsed, so a false return leaves the replay as
  // it was. The digest is taken over the raw bytes, so even a change of spacing in the level file
  // alters it.
  replay.level = buildIndex;
  replay.levelFile = name;
  replay.levelDigest = replayDigest(bytes);
  replay.course = BestTimes::key(level.name, level.totalLapCount);
  return true;
}

ReplayRecorder::ReplayRecorder(engine::Runtime& runtime, Setup setup, Finished finished)
    : runtime_(runtime), setup_(std::move(setup)), finished_(std::move(finished)) {
  runtime_.addSceneLoadedObserver([this](int index) { onSceneLoaded(index); });
}

// Safe to call twice: the second call finds recording_ false and hands nothing over. A race with
// no frames is dropped, and last_ then keeps the race before it.
void ReplayRecorder::finish() {
  if (recording_ && !replay_.frames.empty()) {
    if (finished_) finished_(replay_);
    last_ = std::move(replay_);
    handedOver_ = true;
  }
  recording_ = false;
  replay_ = {};
}

// The pointer is into the recorder itself. One taken while recording shows an empty replay after
// finish(), so ask again rather than hold on to it.
const Replay* ReplayRecorder::heldRace() const {
  return recording_ ? &replay_ : handedOver_ ? &last_ : nullptr;
}

// Before the level is built: the clock and the random generator as the level finds them.
void ReplayRecorder::onSceneLoaded(int buildIndex) {
  finish();
  // The old scene's joystick is forgotten before the early returns below, so no pointer to it
  // outlives the scene.
  joystick_ = nullptr;
  lookedForJoystick_ = false;
  afterFinish_ = -1.0;
  steering_ = 0.0f;
  wayBack_ = false;
  if (const ReplayViewer* viewer = ReplayViewer::of(runtime_); viewer && viewer->watching())
    return;
  Replay r;
  if (!describeRaceLevel(buildIndex, r)) return;
  r.game = setup_.game;
  r.seed = setup_.seed;
  r.pilot = setup_.pilot;
  if (const auto* trial = runtime_.system<TimeTrial>()) r.timeTrial = trial->on(buildIndex);
  if (const SettingsModel* settings = SettingsModel::of(runtime_))
    r.difficulty = std::string(difficultyName(settings->current().difficulty));
  const engine::Time& clock = runtime_.time();
  r.startTime = clock.time;
  r.fixedTime = clock.fixedTime;
  // A load in the middle of frame 120 gives 121, while one between frames takes the count as it
  // stands.
  r.startFrame = clock.inFrame ? clock.frameCount + 1 : clock.frameCount;
  r.randomState = engine::globalRandom().state();
  if (r.randomState == engine::Random(setup_.seed).state()) r.randomState.clear();
  replay_ = std::move(r);
  recording_ = true;
}

void ReplayRecorder::findJoystick() {
  lookedForJoystick_ = true;
  auto* player = runtime_.findComponent<Player::PlayerMovementAlt>();
  joystick_ = player ? player->joystick : nullptr;
  if (joystick_) joystick_->setResolution(Replay::kSteeringSteps);
}

void ReplayRecorder::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (!recording_) return;
  switch (phase) {
    case engine::FramePhase::Input:
      // The level is whole by the first frame; the resolution holds from its updates on.
      if (!lookedForJoystick_) findJoystick();
      return;
    case engine::FramePhase::Tweens: {
      // After every update, before the late updates where a pilot sets the next frame's value:
      // what the craft steered by in this frame.
      steering_ = joystick_ ? joystick_->horizontal() : 0.0f;
      const auto& input = engine::input::Input::of(runtime);
      wayBack_ =
          input.key(engine::input::Key::R) || input.gamepadButton(engine::input::GamepadButton::Y);
      return;
    }
    case engine::FramePhase::EndOfFrame: {
      const engine::Time& clock = runtime.time();
      replay_.frames.push_back({clock.realDeltaTime, steering_, clock.paused, wayBack_});
      const auto& player = runtime.assets<Positioning::PositionTrackerSO>().get("Player");
      if (player.finished()) {
        replay_.raceTime = player.finishTime;
        // The finishing frame sets the count to 0 and later frames add to it, so the end screen's
        // time runs from the finish, not from GO.
        afterFinish_ = afterFinish_ < 0.0 ? 0.0 : afterFinish_ + clock.frameDeltaTime;
      }
      // Stopping at kMaxFrames keeps the recording within what the file format allows.
      if (afterFinish_ >= kAfterFinishSeconds || replay_.frames.size() >= Replay::kMaxFrames)
        finish();
      return;
    }
    default:
      return;
  }
}

}  // namespace content
