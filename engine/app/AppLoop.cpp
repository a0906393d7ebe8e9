/*
 * Counts a frame only after its begin, run and end have all happened, so a frame the backend
 * declines is neither run nor counted.
 */
#include "engine/app/AppLoop.h"

#include "engine/app/AppBackend.h"
#include "engine/core/Runtime.h"

namespace engine::app {

int64_t AppLoop::run(Runtime& runtime, AppBackend& backend, int64_t maxFrames) {
  int64_t frames = 0;
  while ((maxFrames < 0 || frames < maxFrames) && !runtime.quitRequested()) {
    float dt = 0.0f;
    if (!backend.beginFrame(runtime, dt)) break;
    runtime.runFrame(dt);
    backend.endFrame(runtime);
    ++frames;
  }
  return frames;
}

}  // namespace engine::app
