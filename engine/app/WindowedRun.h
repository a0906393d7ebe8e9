#pragma once
// A whole windowed run in one call: opens the window and its GL context, attaches the
// renderer (adding one to the runtime if it has none), runs the frame loop and tears the GPU
// side down while the context still exists. Start the runtime's first scene before calling.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/Window.h"

namespace engine {
class Runtime;
}
namespace engine::render {
class Renderer;
}

namespace engine::app {

struct WindowedRunOptions {
  WindowOptions window;
  int64_t maxFrames = -1;  // < 0: until the window closes or the runtime quits
  // Non-empty: save the frame rendered at game time `screenshotAt` as a PNG there and stop.
  // Such runs advance game time by 1/60 s per frame, as headless runs do, so the picture
  // shows the same moment of the game every time.
  std::string screenshotPath;
  double screenshotAt = 0.0;  // [Units: s] [Limit: >= 0]
  // Game time advances by 1/60 s per frame and nothing waits for the clock (a video export
  // draws as fast as it can); screenshots always step so.
  bool fixedSteps = false;
  // False: frames are drawn but never shown (a hidden window's video export), which saves
  // handing every picture to the display server.
  bool present = true;
  // With the context current, after the renderer is attached. Everything drawn through the
  // renderer (the UI's overlay too) is freed with it before the context goes.
  std::function<void(Window&, render::Renderer&)> onReady;
  // Asked after every frame, as a headless loop asks: true ends the run as closing the window
  // would (a run told to play a number of levels has played them).
  std::function<bool()> runOver;
};

// Exit code: 0, or 1 with a one-line error logged when no OpenGL 3.3 context can be had or
// the screenshot cannot be written.
int runWindowed(Runtime& runtime, const WindowedRunOptions& options);

}  // namespace engine::app
