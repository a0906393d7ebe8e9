/*
 * Plays a replay by running the real game on recorded frames, with a strip of controls over it.
 * The runtime asks nextFrame() for its next frame; there restarts and seeks are carried out, and
 * the time elapsed is turned into a number of recorded frames, of which the last is drawn and the
 * others run hidden. driver_ counts the frames played, and times_ turns that count into a place in
 * the race. onPhase() hands each phase to the driver, then reads the pointer, places the orbit
 * camera and refreshes the labels.
 */
#include "content/replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "content/prefabs/PanelParts.h"
#include "content/replay/ReplayExportPanel.h"
#include "content/settings/SettingsModel.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/MenuStack.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PlayerMovementAlt.h"

namespace content {
namespace {

using engine::input::GamepadButton;
using engine::input::Key;

// Whole seconds, rounded down: 75.9 gives "1:15", and a negative time gives "0:00".
std::string clockText(double seconds) {
  const int whole = static_cast<int>(std::max(seconds, 0.0));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

// Relies on the button's text being its first child; gives nullptr when the button or the child is
// missing.
engine::ui::Text* labelOf(engine::ui::Button* button) {
  engine::SceneObject* label = button ? button->object().child(0) : nullptr;
  return label ? label->getComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

ReplayViewer* ReplayViewer::of(engine::Runtime& runtime) {
  return runtime.system<ReplayViewer>();
}

ReplayViewer::ReplayViewer(engine::Runtime& runtime) : runtime_(runtime) {
  // The frame source and the observer both hold this object's address, so the viewer must stay
  // where it is for as long as the runtime can call them.
  runtime_.setFrameSource(
      [this](float measured, float& seconds) { return nextFrame(measured, seconds); });
  runtime_.addSceneLoadedObserver([this](int index) { orbitDue_ = index == replay_.level; });
}

bool ReplayViewer::open(engine::Runtime& runtime, const std::string& path,
                        const std::string& gameVersion, std::string& error) {
  Replay replay;
  // A replay that does not load leaves a viewer already at work untouched, since watch() is
  // reached after a full success.
  if (!loadPlayableReplay(path, gameVersion, replay, error)) return false;
  watch(runtime, std::move(replay), path);
  return true;
}

ReplayViewer& ReplayViewer::watch(engine::Runtime& runtime, Replay replay,
                                  const std::string& path) {
  ReplayViewer* viewer = of(runtime);
  if (!viewer) viewer = &runtime.addSystem<ReplayViewer>(runtime);
  viewer->take(std::move(replay), path);
  // The restart waits for nextFrame(), between frames. Started here, it could change the level in
  // the middle of a frame, for instance from a menu's button.
  viewer->restartDue_ = true;
  return *viewer;
}

ReplayViewer& ReplayViewer::attach(engine::Runtime& runtime, Replay replay,
                                   const std::string& path) {
  ReplayViewer* viewer = of(runtime);
  if (!viewer) viewer = &runtime.addSystem<ReplayViewer>(runtime);
  viewer->take(std::move(replay), path);
  // Here the level is not restarted, so the scene-load observer may not run again to ask for the
  // orbit camera; it is asked for directly.
  viewer->orbitDue_ = true;
  return *viewer;
}

ReplayViewer::~ReplayViewer() = default;

void ReplayViewer::take(Replay replay, const std::string& path) {
  replay_ = std::move(replay);
  // A kept race's file name, else the course it was raced on.
  replayName_ = !path.empty()                  ? std::filesystem::path(path).stem().string()
                : !replay_.course.empty()      ? replay_.course
                                               : replay_.levelFile;
  driver_.rewind(runtime_);
  // times_[i] is the game time at frame i, counted from frame 0. Three frames of 0.02 s with the
  // middle one paused give 0, 0 and 0.02. The values never fall, which the binary search in
  // seekNow() needs.
  times_.assign(replay_.frames.size(), 0.0);
  for (size_t i = 1; i < replay_.frames.size(); ++i)
    times_[i] = times_[i - 1] + (replay_.frames[i].paused ? 0.0 : replay_.frames[i].frameSeconds);
  paused_ = false;
  quit_ = false;
  left_ = false;
  budget_ = 0.0;
  if (!root_) buildControls();
  showControls();
}

// The place of the last frame played, not of the next one, hence the minus one.
double ReplayViewer::position() const {
  const size_t played = driver_.framesPlayed();
  return played == 0 ? 0.0 : times_[played - 1];
}

void ReplayViewer::stepSpeed(int step) {
  const int next = static_cast<int>(speedIndex_) + step;
  speedIndex_ = static_cast<size_t>(std::clamp(next, 0, static_cast<int>(kSpeeds.size()) - 1));
}

// Frames run but not drawn: the race goes on exactly as in a drawn frame.
void ReplayViewer::playHidden(size_t frames) {
  // The earlier setting is put back rather than plain true, so a runtime that was not presenting
  // stays that way. The loop ends early when the driver has no more frames.
  const bool presenting = runtime_.presenting();
  runtime_.setPresenting(false);
  float seconds = 0.0f;
  for (size_t i = 0; i < frames && driver_.nextFrame(runtime_, seconds); ++i)
    runtime_.runFrame(seconds);
  runtime_.setPresenting(presenting);
}

void ReplayViewer::seekNow(double seconds) {
  // The index found is also the number of frames to run before it. With times 0, 0.02, 0.04, 0.06,
  // a seek to 0.04 finds index 2: frames 0 and 1 run hidden and frame 2 comes next. The small
  // margin keeps rounding in the sums from skipping a frame.
  const size_t target = static_cast<size_t>(
      std::lower_bound(times_.begin(), times_.end(), seconds - 1e-9) - times_.begin());
  const size_t frame = std::max<size_t>(target, 1);  // the level's first frame is always run
  // A replay holds no positions, so going back means starting the level again and running up to
  // the place. Going forward runs just the frames between.
  if (frame < driver_.framesPlayed()) {
    startReplay(runtime_, replay_);
    driver_.rewind(runtime_);
  }
  playHidden(frame - driver_.framesPlayed());
  budget_ = 0.0;
}

// Between frames: the race's next frames, as many as the drawn frame's time at the speed
// covers (none while paused: the game holds the frame).
bool ReplayViewer::nextFrame(float measured, float& seconds) {
  if (quit_) return false;
  // After leaving, the viewer is still the frame source, so it passes the measured time through
  // and the game runs as usual.
  if (left_) {
    seconds = measured;
    return true;
  }
  // The restart comes before the seek, so that a seek counts frames in the race now being watched.
  if (restartDue_) {
    restartDue_ = false;
    startReplay(runtime_, replay_);
    driver_.rewind(runtime_);
  }
  if (seekTo_) {
    seekNow(*seekTo_);
    seekTo_.reset();
  }
  size_t due = 0;
  if (!paused_ && !driver_.done()) {
    // The cap of 0.5 s keeps a long stall from being made up for in a burst of frames.
    budget_ = std::min(budget_ + static_cast<double>(measured) * speed(), 0.5);
    // At 2x on a 60 Hz screen the budget grows by 0.0333 s; two frames of 0.0167 s are due and the
    // third finds about 0 left. At 1x with 0.0160 s measured, one frame is still due and leaves
    // -0.0007 s, which the next drawn frame makes up.
    for (size_t i = driver_.framesPlayed(); i < replay_.frames.size() && due < kMaxFramesPerDrawn;
         ++i) {
      const ReplayFrame& f = replay_.frames[i];
      // Frames recorded while paused cost nothing, so a long pause in the race passes quickly,
      // held back by kMaxFramesPerDrawn alone.
      const double cost = f.paused ? 0.0 : f.frameSeconds;
      if (budget_ < 0.5 * cost) break;  // due from half its time on: no beat against the screen
      budget_ -= cost;
      ++due;
    }
  }
  if (due == 0) {
    runtime_.setPaused(true);  // the same frame again: nothing of the race runs
    seconds = measured;
    return true;
  }
  // With three frames due, two run hidden here and the third is handed to the runtime to be drawn.
  playHidden(due - 1);
  return driver_.nextFrame(runtime_, seconds);
}

void ReplayViewer::buildControls() {
  using engine::ui::UiRect;
  engine::Runtime::BuildScope scope(runtime_);
  auto& root = runtime_.createObject("ReplayViewer");
  // The controls are built once and kept by pointer, so they must outlive the scene loads of the
  // race.
  runtime_.keepAcrossScenes(root);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.sortOrder = 40;
  root.addComponent<UiRect>().stretchToParent();
  root_ = &root;

  const glm::vec4 navy = palette::kUiNavy;
  const auto strip = engine::ui::SpriteCache::of(runtime_).get("Replay/Controls", [navy] {
    return engine::ui::SpritePainter::roundedPanel(64, 64, 18.0f, navy, navy, 0.0f);
  });
  auto& panel = runtime_.createObject("Controls", &root).addComponent<UiRect>();
  // At the top between the lap box and the place box, clear of the HUD's speed bar and joystick.
  panel.anchorMin = panel.anchorMax = panel.pivot = {0.5f, 1.0f};
  panel.anchoredPosition = {0.0f, -14.0f};
  panel.sizeDelta = {852.0f, 64.0f};
  panel::sliced(panel, strip).colour = {1.0f, 1.0f, 1.0f, 0.85f};
  auto small = [&](const char* name, const char* text, float x, float width) {
    auto& b = panel::button(runtime_, panel.object(), name, text, {x, 0.0f}, {width, 48.0f});
    if (auto* label = labelOf(&b)) label->fontSize = 24.0f;
    return &b;
  };
  // Places are measured from the middle of the 852-wide strip. Pause covers -421 to -311 and Speed
  // -305 to -219, so widening one button means moving its neighbours.
  pauseButton_ = small("Pause", "Pause", -366.0f, 110.0f);
  speedButton_ = small("Speed", "1x", -262.0f, 86.0f);
  cameraButton_ = small("Camera", "Race", -158.0f, 106.0f);
  exportButton_ = small("Export", "Export video", 189.0f, 162.0f);
  exportButton_->addListener([this] { startExport(); });
  pauseButton_->addListener([this] { togglePause(); });
  // From the top speed the step of -99 is clamped to index 0, so a press goes round the list;
  // sideways steps stop at its ends instead.
  speedButton_->addListener([this] { stepSpeed(speed() >= kSpeeds.back() ? -99 : 1); });
  cameraButton_->addListener([this] { toggleOrbit(); });

  const auto track = engine::ui::SpriteCache::of(runtime_).get("Replay/SeekBar", [] {
    return engine::ui::SpritePainter::roundedPanel(64, 32, 12.0f, engine::ui::SpritePainter::kWhite,
                                                   engine::ui::SpritePainter::kWhite, 0.0f);
  });
  auto& bar = panel::element(runtime_, panel.object(), "SeekBar", {2.0f, 0.0f}, {204.0f, 26.0f});
  panel::sliced(bar, track).colour = {1.0f, 1.0f, 1.0f, 0.35f};
  bar_ = &panel::pressable(bar);
  // The bar's press from a key or pad pauses and plays; a pointer on it seeks instead.
  bar_->addListener([this] {
    const auto& input = engine::input::Input::of(runtime_);
    if (!input.pointerDown() && !input.pointerUp() && !input.pointerHeld()) togglePause();
  });
  auto& fill = runtime_.createObject("Played", &bar.object()).addComponent<UiRect>();
  fill.stretchToParent();
  barFill_ = &fill.object().addComponent<engine::ui::Image>();
  barFill_->colour = palette::kUiAccent;
  barFill_->setFilledHorizontal(engine::ui::FillOrigin::Left);
  barFill_->fillAmount = 0.0f;
  // The fill lies over the bar and must let presses through to it.
  barFill_->pointerTarget = false;
  clock_ = &panel::label(runtime_, panel.object(), "0:00 / 0:00", 22.0f, {348.0f, 0.0f},
                         {140.0f, 36.0f});
  panel::label(runtime_, panel.object(),
               "Space pause   Left / Right seek   Up / Down choose   Esc leave", 16.0f,
               {0.0f, -46.0f}, {800.0f, 24.0f});
}

void ReplayViewer::showControls() {
  auto& stack = engine::ui::MenuStack::of(runtime_);
  if (stack.isOpen(root_)) return;
  engine::ui::MenuStack::Menu menu;
  menu.root = root_;
  menu.items = {pauseButton_, speedButton_, cameraButton_, bar_, exportButton_};
  menu.back = [this] {
    if (!onLeave_) {
      quit_ = true;
      return;
    }
    // left_ is set first so that nextFrame() stops feeding replay frames. The pause is lifted
    // because the viewer may have been holding a frame, and onLeave_ comes last, when the viewer's
    // own state is settled.
    left_ = true;
    engine::ui::MenuStack::of(runtime_).close(runtime_, root_);
    runtime_.setPaused(false);
    onLeave_();
  };
  menu.alsoBackButtons = {GamepadButton::Back};
  menu.sideways = [this](engine::ui::Button* focused, int step) {
    if (focused == speedButton_)
      stepSpeed(step);
    else if (focused == cameraButton_)
      toggleOrbit();
    else if (focused == bar_ || focused == pauseButton_)
      seek(std::clamp(position() + step * kSeekStepSeconds, 0.0, duration()));
  };
  stack.push(runtime_, std::move(menu), bar_);
}

ReplayExportPanel& ReplayViewer::exportPanel() {
  if (!exportPanel_) exportPanel_ = std::make_unique<ReplayExportPanel>(runtime_);
  return *exportPanel_;
}

bool ReplayViewer::exporting() const {
  return exportPanel_ && exportPanel_->isOpen();
}

void ReplayViewer::startExport() {
  // A second start would save the export's own pause and frame rate as the values to go back to.
  if (exporting()) return;
  ReplayExportPanel& panel = exportPanel();
  if (!exportProgram_.empty()) panel.job().setProgram(exportProgram_);
  // The race stands while the export runs beside it, and the window draws it less often: the
  // export wants the machine.
  pausedBeforeExport_ = paused_;
  paused_ = true;
  frameRateBeforeExport_ = runtime_.time().targetFrameRate;
  runtime_.time().targetFrameRate = kExportFrameRate;
  ReplayExport::Look look;
  if (const auto* settings = SettingsModel::of(runtime_)) {
    const GameSettings& now = settings->current();
    look.quality = settings->qualityLevel();
    look.musicVolume = now.musicVolume;
    look.effectsVolume = now.effectsVolume;
    look.hudScale = now.hudScale;
    look.joystickOnRight = now.joystickOnRight;
  }
  panel.open(replay_, replayName_, look, [this] {
    paused_ = pausedBeforeExport_;
    runtime_.time().targetFrameRate = frameRateBeforeExport_;
  });
}

// The orbit camera belongs to the scene, unlike the controls, so it goes with it; placeOrbit()
// makes a new one once orbitDue_ is set.
void ReplayViewer::onSceneUnloaded(engine::Runtime&) {
  orbitCamera_ = nullptr;
}

// A press on the bar seeks to its place, and a drag along it follows the pointer.
void ReplayViewer::readPointer() {
  const auto& input = engine::input::Input::of(runtime_);
  const engine::ui::ScreenRect rect =
      bar_->object().getComponent<engine::ui::UiRect>()->screenRect();
  // Decided at the press alone: a drag begun on the bar goes on seeking when the pointer slides
  // off it, and one begun elsewhere does not seek when it crosses the bar.
  if (input.pointerDown()) barDragging_ = rect.contains(input.pointerPressPosition());
  if (!input.pointerHeld() && !input.pointerDown()) barDragging_ = false;
  if (barDragging_ && rect.width > 0.0f) {
    const double f = std::clamp((input.pointerPosition().x - rect.x) / rect.width, 0.0f, 1.0f);
    const double to = f * duration();
    // After a seek, position() is the frame just before the target, so the two seldom match.
    // Without the margin a pointer held still would seek again in every drawn frame, and a seek
    // back replays the race from its start.
    if (std::abs(to - position()) > 0.05) seek(to);
  }
  // A drag anywhere else turns the orbit camera; the wheel or a pad's right stick too.
  if (!orbit_) return;
  if (input.pointerHeld() && !barDragging_ &&
      !engine::ui::UiSystem::of(runtime_).pointerOverUi(input.pointerPressPosition())) {
    // The frame of the press just notes the pointer below; turning by the distance from its older
    // place would make the camera jump.
    if (!input.pointerDown()) {
      const glm::vec2 d = input.pointerPosition() - lastPointer_;
      orbitYaw_ += d.x * 0.3f;
      orbitPitch_ = std::clamp(orbitPitch_ + d.y * 0.2f, 3.0f, 80.0f);
    }
  }
  lastPointer_ = input.pointerPosition();
  const glm::vec2 stick = input.rightStick();
  orbitYaw_ += stick.x * 2.0f;
  // Kept short of straight down, where the look direction would have no heading left.
  orbitPitch_ = std::clamp(orbitPitch_ - stick.y * 1.5f, 3.0f, 80.0f);
  orbitDistance_ = std::clamp(orbitDistance_ - input.scrollDelta() * 0.8f, 3.0f, 40.0f);
}

// The orbit camera: a virtual camera of the viewer's own, over the race's while chosen.
void ReplayViewer::placeOrbit() {
  if (orbitDue_) {
    orbitDue_ = false;
    auto& object = runtime_.createObject("ReplayOrbitCamera");
    auto& camera = object.addComponent<engine::cameras::VirtualCamera>();
    camera.setPriority(0);
    orbitCamera_ = &camera;
  }
  auto* camera = static_cast<engine::cameras::VirtualCamera*>(orbitCamera_.get());
  auto* player = runtime_.findComponent<Player::PlayerMovementAlt>();
  if (!camera || !player) return;
  // The priority is touched when the choice changes, not in every frame.
  if (orbit_ != (camera->priority() == kOrbitPriority))
    camera->setPriority(orbit_ ? kOrbitPriority : 0);
  const glm::vec3 focus = player->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::quat turn = engine::math::fromEuler(orbitPitch_, orbitYaw_, 0.0f);
  // The eye is set back from a point 1 above the craft, against the turned forward axis. At
  // distance 10 and pitch 30 it is about 8.7 away on the level and 5 in height.
  const glm::vec3 eye = focus - (turn * glm::vec3(0.0f, 0.0f, 1.0f)) * orbitDistance_;
  camera->transform().setPosition(eye);
  camera->transform().setRotation(engine::math::lookRotation(focus - eye));
}

void ReplayViewer::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  driver_.onPhase(phase, runtime);
  if (!root_ || left_) return;
  // Placed again once the craft has moved in this frame, before the cameras are evaluated.
  if (phase == engine::FramePhase::Animation) placeOrbit();
  if (phase != engine::FramePhase::Input) return;
  // Several hidden frames may run for one drawn frame, and reading the pointer in each would apply
  // the same drag or wheel step again. The camera is still made here, as the level's first frame
  // may be a hidden one.
  if (!runtime.presenting()) {
    if (orbitDue_) placeOrbit();
    return;
  }
  // While the export panel is open it alone is updated, so the pointer cannot seek or turn the
  // camera behind it.
  if (exporting()) {
    exportPanel_->update();
    return;
  }
  readPointer();
  placeOrbit();
  if (auto* label = labelOf(pauseButton_)) label->text = paused_ ? "Play" : "Pause";
  if (auto* label = labelOf(speedButton_)) {
    char text[8];
    // A speed of 0.5 shows as "0.5x" and 2 as "2x". From 1 up the number is rounded to a whole
    // one, so such speeds should be whole to read right.
    std::snprintf(text, sizeof text, speed() < 1.0f ? "%.2gx" : "%.0fx", speed());
    label->text = text;
  }
  if (auto* label = labelOf(cameraButton_)) label->text = orbit_ ? "Orbit" : "Race";
  if (barFill_)
    barFill_->fillAmount =
        duration() > 0.0 ? static_cast<float>(std::clamp(position() / duration(), 0.0, 1.0)) : 0.0f;
  if (clock_) clock_->text = clockText(position()) + " / " + clockText(duration());
}

}  // namespace content
