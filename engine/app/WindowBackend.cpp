/*
 * Brackets each runtime frame between polling the window and swapping its buffers. The time step
 * is the fixed one if positive, else the paced real time, and a frame source may then replace it.
 * A closed window, a source returning false, a finished capture or runOver_ requests a quit.
 */
#include "engine/app/WindowBackend.h"

#include "engine/app/Window.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine::app {

WindowBackend::WindowBackend(Window& window, render::Renderer* renderer, float fixedFrameSeconds)
    : window_(window), renderer_(renderer), fixed_(fixedFrameSeconds) {}

bool WindowBackend::beginFrame(Runtime& runtime, float& frameSeconds) {
  if (!window_.pollEvents()) {
    runtime.requestQuit();
    return false;
  }
  // Refreshed after polling, so a resize just handled reaches the renderer before it draws.
  if (renderer_) {
    const glm::ivec2 size = window_.drawableSize();
    renderer_->setDrawableSize(size.x, size.y);
  }
  if (fixed_ > 0.0f) {
    frameSeconds = fixed_;
  } else {
    pacer_.setTargetFrameRate(runtime.time().targetFrameRate);
    frameSeconds = frameSecondsOfMicroseconds(frameMicroseconds(pacer_.beginFrame()));
  }
  if (const auto& source = runtime.frameSource(); source && !source(frameSeconds, frameSeconds)) {
    runtime.requestQuit();
    return false;
  }
  return true;
}

void WindowBackend::endFrame(Runtime& runtime) {
  if (presenting_) window_.swapBuffers();
  if (renderer_ && renderer_->captureDone()) runtime.requestQuit();
  if (runOver_ && runOver_()) runtime.requestQuit();
}

}  // namespace engine::app
