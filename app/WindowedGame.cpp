/*
 * Sets up and runs the game in a window, for play or for recording a video. The options are first
 * copied into the run's settings; the onReady callback then connects the window and renderer to
 * the settings, input, HUD and recorder. When runWindowed() returns, the connections that reach
 * into the window are undone, since the runtime belongs to the caller and lives on.
 */
#include "app/WindowedGame.h"

#include <SDL.h>

#include <memory>

#include "content/settings/SettingsModel.h"
#include "engine/app/Window.h"
#include "engine/app/WindowedRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoRecorder.h"

namespace app {

int runWindowedGame(engine::Runtime& runtime, const Options& options, std::function<bool()> runOver,
                    engine::video::VideoExport* video) {
  engine::app::WindowedRunOptions run;
  run.window.width = options.width;
  run.window.height = options.height;
  run.window.fullscreen = options.fullscreen;
  run.screenshotPath = options.screenshotPath;
  run.screenshotAt = options.screenshotAt;
  if (options.frames) run.maxFrames = *options.frames;
  run.runOver = std::move(runOver);
  if (video) {
    // Off-screen: never shown, never resized by a desktop, and not held to the display's rate.
    run.window.hidden = true;
    // The video was started with the same width and height, so the picture has to keep them.
    run.window.resizable = false;
    run.window.vsync = false;
    run.fixedSteps = true;
    run.present = false;
  }
  // Owned by the runtime; stays null unless a video is being made.
  engine::video::VideoRecorder* recorder = nullptr;

  std::unique_ptr<engine::input::SdlInputBridge> bridge;
  auto& ui = engine::ui::UiSystem::of(runtime);
  auto* settings = content::SettingsModel::of(runtime);
  content::SettingsModel::Subscription fullscreen;
  // Captures by reference are valid here because these locals outlive the runWindowed() call
  // below.
  run.onReady = [&, settings](engine::app::Window& window, engine::render::Renderer& renderer) {
    if (settings) {
      // F11 asks the settings, which the settings panel shows and keeps; the window follows
      // the setting, whoever changed it.
      window.setFullscreenRequested([settings](bool on) {
        // Starts from a copy of the current settings, so that only fullscreen differs in the
        // change.
        content::GameSettings s = settings->current();
        s.fullscreen = on;
        settings->change(s);
      });
      // Held in the outer local, so the subscription lasts beyond this callback.
      fullscreen = settings->subscribe(
          [&window](const content::GameSettings& now, content::SettingsChange what) {
            if (what.has(content::Setting::Fullscreen)) window.setFullscreen(now.fullscreen);
          });
    }
    bridge = std::make_unique<engine::input::SdlInputBridge>(engine::input::Input::of(runtime));
    bridge->attachWindow(static_cast<SDL_Window*>(window.nativeHandle()));
    window.setEventHandler(
        [&](const void* event) { bridge->handleEvent(*static_cast<const SDL_Event*>(event)); });
    if (!options.noHud)
      renderer.addOverlay([&ui](const engine::render::OverlayContext& c) { ui.draw(c); });
    if (video)
      recorder = &runtime.addSystem<engine::video::VideoRecorder>(
          *video, renderer, &engine::audio::AudioSystem::of(runtime).device());
  };
  const int code = engine::app::runWindowed(runtime, run);
  // The recorder remains one of the runtime's systems after this function, but the renderer it was
  // given belongs to the finished window run.
  if (recorder) recorder->detach();
  fullscreen = {};  // the window is gone
  bridge.reset();
  return code;
}

}  // namespace app
