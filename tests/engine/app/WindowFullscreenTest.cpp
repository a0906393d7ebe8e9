// Fullscreen on an X server, with or without a window manager: the window really fills its
// display, and what the game reads (the window's size, the drawable the picture and the HUD
// are laid out in) is what the X server shows. On a plain X server the window once stayed
// 1280x720 while reporting the display's size: the picture came out cropped, the HUD's
// right and bottom off-screen, and so it stayed after going back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

#include "engine/app/Window.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

std::string text(glm::ivec2 size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}
std::string text(const Rect& r) {
  return text(glm::ivec2(r.w, r.h));
}

// Where the X server has the window, on the root window (not where SDL believes it is).
Rect onScreen(const app::Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.nativeHandle()), &info);
  Display* display = info.info.x11.display;
  XSync(display, False);
  XWindowAttributes a;
  XGetWindowAttributes(display, info.info.x11.window, &a);
  ::Window child;
  Rect r{0, 0, a.width, a.height};
  XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &r.x, &r.y,
                        &child);
  return r;
}

// Events handled until the X server shows the window at `w` x `h` (a window manager answers
// in its own time), or two seconds have passed.
Rect settle(app::Window& window, int w, int h) {
  Rect now = onScreen(window);
  for (int i = 0; i < 200 && !(now.w == w && now.h == h); ++i) {
    window.pollEvents();
    SDL_Delay(10);
    now = onScreen(window);
  }
  for (int i = 0; i < 5; ++i) window.pollEvents();  // SDL hears of the last change
  return onScreen(window);
}

Rect displayBounds(const app::Window& window) {
  SDL_Rect b{};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window.nativeHandle())),
                       &b);
  return {b.x, b.y, b.w, b.h};
}

std::unique_ptr<app::Window> openShown(bool fullscreen, std::string& error) {
  render_test::keepGlDriverLoaded();
  app::WindowOptions options;
  options.width = 640;
  options.height = 360;
  options.vsync = false;
  options.fullscreen = fullscreen;
  return app::Window::open(options, &error);
}

TEST(Window, FullscreenFillsTheDisplayAsTheXServerShowsItAndGoesBack) {
  for (const bool startFullscreen : {false, true}) {
    std::string error;
    auto window = openShown(startFullscreen, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
      GTEST_SKIP() << "an X server's own view of the window is needed";
    const Rect display = displayBounds(*window);
    if (display.w <= 640 || display.h <= 360) GTEST_SKIP() << "the display is no larger";
    const char* how = startFullscreen ? "opened in fullscreen" : "switched to fullscreen";

    if (!startFullscreen) window->setFullscreen(true);
    const Rect full = settle(*window, display.w, display.h);
    EXPECT_TRUE(window->isFullscreen()) << how;
    EXPECT_EQ(full, display) << how << ": the X server shows the window over the display";
    EXPECT_EQ(text(window->windowSize()), text(full)) << how;
    EXPECT_EQ(text(window->drawableSize()), text(full)) << how;

    window->setFullscreen(false);
    const Rect back = settle(*window, 640, 360);
    EXPECT_FALSE(window->isFullscreen()) << how;
    EXPECT_EQ(text(back), "640x360") << how;
    EXPECT_EQ(text(window->windowSize()), text(back)) << how;
    EXPECT_EQ(text(window->drawableSize()), text(back)) << how;
    EXPECT_LT(back.x + back.w, display.x + display.w + 1) << how << ": on the display " << back;

    window->toggleFullscreen();  // and once more, as F11 does
    EXPECT_EQ(settle(*window, display.w, display.h), display) << how << ", again";
    EXPECT_EQ(text(window->drawableSize()), text(display)) << how << ", again";
  }
}

}  // namespace
