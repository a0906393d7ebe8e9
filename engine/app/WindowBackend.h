#pragma once
// A windowed run: events (closing the window asks the runtime to quit), the drawable size
// for the renderer, frame pacing to runtime.time().targetFrameRate, and presenting the frame.
// With a fixed step set, game time advances by it every frame and nothing sleeps (rendered
// checks and screenshots at a game time); the runtime's frame source, if set, has the last
// word on each frame's step. A run-over check, if set, can end the run after
// any frame.
#include <functional>

#include "engine/app/AppBackend.h"
#include "engine/app/FramePacer.h"

namespace engine::render {
class Renderer;
}

namespace engine::app {

class Window;

class WindowBackend : public AppBackend {
 public:
  WindowBackend(Window& window, render::Renderer* renderer, float fixedFrameSeconds = 0.0f);

  bool beginFrame(Runtime& runtime, float& frameSeconds) override;
  void endFrame(Runtime& runtime) override;
  FramePacer& pacer() { return pacer_; }
  // Asked after every frame: true asks the runtime to quit.
  void setRunOver(std::function<bool()> runOver) { runOver_ = std::move(runOver); }
  // False: the frame is never swapped to the window (nobody sees it).
  void setPresenting(bool presenting) { presenting_ = presenting; }

 private:
  Window& window_;
  render::Renderer* renderer_;
  float fixed_;
  FramePacer pacer_;
  std::function<bool()> runOver_;
  bool presenting_ = true;
};

}  // namespace engine::app
