/*
 * Carries one windowed run from opening the window to the exit code. The window comes first
 * because the renderer attaches to its context, and the frame loop then drives both through a
 * stack-held backend that refers to them.
 */
#include "engine/app/WindowedRun.h"

#include "engine/app/AppLoop.h"
#include "engine/app/WindowBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine::app {

int runWindowed(Runtime& runtime, const WindowedRunOptions& options) {
  std::string error;
  std::unique_ptr<Window> window = Window::open(options.window, &error);
  if (!window) {
    log::error(error);
    return 1;
  }
  render::Renderer* renderer = render::Renderer::find(runtime);
  if (!renderer) renderer = &runtime.addSystem<render::Renderer>();
  if (!renderer->attachGpu(&error)) {
    log::error("no OpenGL 3.3 context: " + error);
    return 1;
  }
  const glm::ivec2 size = window->drawableSize();
  renderer->setDrawableSize(size.x, size.y);
  const bool screenshot = !options.screenshotPath.empty();
  if (screenshot) renderer->captureAt(options.screenshotPath, options.screenshotAt);
  if (options.onReady) options.onReady(*window, *renderer);

  // Either a screenshot or fixedSteps selects the 1/60 s step; 0 leaves the step to the clock.
  WindowBackend backend(*window, renderer, screenshot || options.fixedSteps ? 1.0f / 60.0f : 0.0f);
  backend.setRunOver(options.runOver);
  backend.setPresenting(options.present);
  AppLoop::run(runtime, backend, options.maxFrames);

  // Has to happen before the return, which destroys the window and its context.
  renderer->releaseGpu();
  if (screenshot && !renderer->captureSucceeded()) {
    if (!renderer->captureDone()) log::error("the run ended before the screenshot time");
    return 1;
  }
  return 0;
}

}  // namespace engine::app
