#pragma once
// A hidden window with a GL 3.3 context for rendered tests (Xvfb or SDL's offscreen driver).
// Tests skip when none can be had at all.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app/Window.h"

namespace render_test {

// Keeps SDL's video and the GL driver loaded for the whole test process: unloading the
// driver between tests makes its own start-up allocations look like leaks of ours.
inline void keepGlDriverLoaded() {
  static const bool loaded = [] {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)loaded;
}

inline std::unique_ptr<engine::app::Window> openGlWindow(std::string& error, int width = 1280,
                                                         int height = 720) {
  keepGlDriverLoaded();
  engine::app::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.width = width;
  options.height = height;
  return engine::app::Window::open(options, &error);
}

}  // namespace render_test
