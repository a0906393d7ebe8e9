#pragma once
// A hidden window with a GL 3.3 context and no vsync for the rendered benchmarks (Xvfb or
// SDL's offscreen driver), as tests/engine/render/GlTestContext.h opens one for the tests.
#include <memory>
#include <string>

#include "engine/app/Window.h"

namespace bench {

// nullptr with *error set to "no OpenGL 3.3 context: <why>" when none can be had.
inline std::unique_ptr<engine::app::Window> openHiddenGlWindow(
    std::string& error, int width = engine::app::WindowOptions{}.width,
    int height = engine::app::WindowOptions{}.height) {
  engine::app::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.width = width;
  options.height = height;
  auto window = engine::app::Window::open(options, &error);
  if (!window) error = "no OpenGL 3.3 context: " + error;
  return window;
}

}  // namespace bench
