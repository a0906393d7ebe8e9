#pragma once
// The replay viewer: a replay's race played in a window with its HUD and the race cameras, or
// a free orbit camera round the player's craft, under a strip of controls on the menu stack:
// pause (the focused bar's press: Space, Enter, a pad's A), seeking with the bar (a click or a
// drag; Left / Right or the d-pad go 5 s), the speed from 0.25x to 4x, the camera and Export
// video (Up / Down pick them, Left / Right change them), Escape or B to leave. Export video
// makes the whole race into a video file beside the player's replays while the viewer waits,
// paused (ReplayExport, ReplayExportPanel).
//
// The race is the replay's, whatever is done: a frame of the race is always one of the
// replay's, whole and in order. Pausing shows the same frame again (a paused frame of the
// game, which runs nothing of the race); a speed runs more or fewer of the replay's frames per
// drawn one, those between drawn ones not presented; seeking back starts the race again from
// the replay's start and plays it up to the time sought without drawing (a whole race in a
// small part of a second), seeking on plays on to it so.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include "content/replay/ReplayDriver.h"
#include "content/replay/ReplayFile.h"

#include "engine/core/Component.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Handle.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
namespace engine::cameras {
class VirtualCamera;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace content {

class ReplayExportPanel;

class ReplayViewer : public engine::RuntimeSystem {
 public:
  static constexpr std::array<float, 5> kSpeeds{0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
  static constexpr double kSeekStepSeconds = 5.0;   // [Units: s] a key's seek
  static constexpr size_t kMaxFramesPerDrawn = 64;  // at 4x on a slow machine the race lags
  static constexpr int kOrbitPriority = 1000;       // over every race camera
  static constexpr int kExportFrameRate = 20;  // [Units: 1/s] the window's while it exports

  // The entry point: opens the viewer on the replay at `path` in this run, the race started
  // again from the replay's start before the next frame. False with `error` one line naming
  // the file when it cannot be played (nothing changes then).
  static bool open(engine::Runtime& runtime, const std::string& path,
                   const std::string& gameVersion, std::string& error);
  // The viewer on a replay in hand (the race just run), opened as open() opens a file.
  // `path` names the replay's file, if it has one (an export is named after it).
  static ReplayViewer& watch(engine::Runtime& runtime, Replay replay,
                             const std::string& path = {});
  // The viewer on a replay whose race the runtime has just started (startReplay).
  static ReplayViewer& attach(engine::Runtime& runtime, Replay replay,
                              const std::string& path = {});
  static ReplayViewer* of(engine::Runtime& runtime);
  // Called when the player leaves the viewer (Escape, B, Back); the run then goes on with its
  // own frame times, for the caller to load what comes next. Unset (a run of --replay), leaving
  // ends the run.
  void setOnLeave(std::function<void()> onLeave) { onLeave_ = std::move(onLeave); }

  explicit ReplayViewer(engine::Runtime& runtime);
  ~ReplayViewer() override;

  // A replay is being watched: the race running is the replay's, not one being played.
  bool watching() const { return !left_ && !quit_; }

  void togglePause() { paused_ = !paused_; }
  bool paused() const { return paused_; }
  void stepSpeed(int step);
  float speed() const { return kSpeeds[speedIndex_]; }
  // [Units: s of the race's game time] taken up before the next frame
  void seek(double seconds) { seekTo_ = seconds; }
  void toggleOrbit() { orbit_ = !orbit_; }
  bool orbiting() const { return orbit_; }
  double position() const;  // [Units: s] the race's game time shown
  double duration() const { return times_.empty() ? 0.0 : times_.back(); }
  size_t framesPlayed() const { return driver_.framesPlayed(); }

  // Export video: the panel opens over the controls and the whole race is exported while the
  // viewer stands paused; as it was once the panel closes.
  void startExport();
  bool exporting() const;
  ReplayExportPanel& exportPanel();
  // The game's program that exports (by default this process's own).
  void setExportProgram(std::string program) { exportProgram_ = std::move(program); }

  void onPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  void onSceneUnloaded(engine::Runtime& runtime) override;

 private:
  void take(Replay replay, const std::string& path);
  bool nextFrame(float measured, float& seconds);
  void playHidden(size_t frames);
  void seekNow(double seconds);
  void buildControls();
  void showControls();
  void readPointer();
  void placeOrbit();

  engine::Runtime& runtime_;
  Replay replay_;
  ReplayDriver driver_{replay_};
  std::vector<double> times_;  // [Units: s] the race's game time at each frame
  bool restartDue_ = false;
  bool paused_ = false;
  size_t speedIndex_ = 2;
  std::optional<double> seekTo_;
  double budget_ = 0.0;  // [Units: s of race time] owed to the drawn frames
  bool orbit_ = false;
  bool quit_ = false;
  bool left_ = false;  // left for the caller's scene: frames are the run's own again
  std::function<void()> onLeave_;

  engine::SceneObject* root_ = nullptr;
  engine::ui::Button* pauseButton_ = nullptr;
  engine::ui::Button* speedButton_ = nullptr;
  engine::ui::Button* cameraButton_ = nullptr;
  engine::ui::Button* bar_ = nullptr;
  engine::ui::Button* exportButton_ = nullptr;
  engine::ui::Image* barFill_ = nullptr;
  engine::ui::Text* clock_ = nullptr;
  bool barDragging_ = false;
  glm::vec2 lastPointer_{0.0f};  // [Units: px] where the pointer was in the last drawn frame

  std::string replayName_;  // what an export is named after
  std::string exportProgram_;
  std::unique_ptr<ReplayExportPanel> exportPanel_;
  bool pausedBeforeExport_ = false;
  int frameRateBeforeExport_ = 60;

  bool orbitDue_ = false;
  engine::Handle<engine::Component> orbitCamera_;
  float orbitYaw_ = 0.0f;       // [Units: degrees] round the craft, 0 from behind
  float orbitPitch_ = 20.0f;    // [Units: degrees] above the water
  float orbitDistance_ = 9.0f;  // [Units: m]
};

}  // namespace content
