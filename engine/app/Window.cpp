/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into close requests,
 * fullscreen changes and handler calls. Everything the window owns sits in one Impl, which open
 * fills step by step and whose destructor undoes whatever was reached. Fullscreen has two forms:
 * SDL's own, read back from the window flags, and a borderless window laid over the display,
 * tracked by a flag. pollEvents and setFullscreen both judge the current mode through
 * isFullscreen.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/app/FullscreenSupport.h"

namespace engine::app {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool closeRequested = false;
  bool vsync = false;
  std::function<void(const void*)> handler;
  std::function<void(bool)> fullscreenRequested;
  // Fullscreen where the desktop does not do it: the borderless window covers its display.
  bool covering = false;
  SDL_Rect windowed{};  // [Units: window points] where it was before, to go back to

  // The context goes before its window, and both before the video subsystem they depend on. The
  // null checks let a half-built Impl from a failed open be destroyed too.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no OpenGL 3.3 context: cannot open the display (") + SDL_GetError() +
                ")");
  // Made only once the subsystem has started, so the quit in its destructor pairs with one
  // successful init.
  auto impl = std::make_unique<Impl>();
  // Asked for before the window exists, or the driver picks an old compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!impl->window)
    return fail(std::string("no OpenGL 3.3 context: cannot create the window (") + SDL_GetError() +
                ")");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(impl->window, impl->context);
  int major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  // Folds the version into one number: 3.3 gives 33 and passes, 4.1 gives 41, while 3.2 gives 32
  // and is refused.
  if (major * 10 + minor < 33)
    return fail("no OpenGL 3.3 context: the driver offers " + std::to_string(major) + "." +
                std::to_string(minor));
  // Some drivers (Xvfb's) refuse to change the swap interval: not an error.
  impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  // Opened as a window first: whether the desktop does fullscreen is asked of the window.
  std::unique_ptr<Window> window(new Window(std::move(impl)));
  if (options.fullscreen) window->setFullscreen(true);
  return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

bool Window::pollEvents() {
  SDL_Event e;
  // Drains the whole queue even after a close request, so the handler still gets the remaining
  // events; the request is not cleared, and later calls return false too.
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      impl_->closeRequested = true;
    // Auto-repeat is ignored, or holding F11 would flip the mode over and over.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const bool f11 = e.key.keysym.scancode == SDL_SCANCODE_F11;
      const bool altEnter = (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                             e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                            (e.key.keysym.mod & KMOD_ALT);
      if (f11 || altEnter) {
        if (impl_->fullscreenRequested)
          impl_->fullscreenRequested(!isFullscreen());
        else
          toggleFullscreen();
      }
    }
    if (impl_->handler) impl_->handler(&e);
  }
  return !impl_->closeRequested;
}

bool Window::closeRequested() const {
  return impl_->closeRequested;
}

void Window::swapBuffers() {
  SDL_GL_SwapWindow(impl_->window);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

bool Window::vsyncActive() const {
  return impl_->vsync;
}

void Window::setFullscreen(bool on) {
  // Asking twice for fullscreen must stop here: a second pass while covering would save the
  // display-sized rectangle as the one to go back to.
  if (on == isFullscreen()) return;
  SDL_Window* window = impl_->window;
  if (!on && impl_->covering) {
    const SDL_Rect& r = impl_->windowed;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_SetWindowPosition(window, r.x, r.y);
    impl_->covering = false;
    return;
  }
  SDL_Rect bounds{};
  const int display = SDL_GetWindowDisplayIndex(window);
  // SDL does the switch when leaving its own fullscreen, when the desktop supports it, or when the
  // display's bounds cannot be read; a negative index means an error and is tested before it is
  // used.
  if (!on || desktopSupportsFullscreen(window) || display < 0 ||
      SDL_GetDisplayBounds(display, &bounds) != 0) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // The window's real size changes, so the drawable size, the viewport and the UI's canvas
  // all follow it as after any resize.
  SDL_Rect& r = impl_->windowed;
  // Read before the border and geometry change, since r refers to the stored rectangle that
  // leaving fullscreen restores.
  SDL_GetWindowPosition(window, &r.x, &r.y);
  SDL_GetWindowSize(window, &r.w, &r.h);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  SDL_RaiseWindow(window);
  impl_->covering = true;
}

bool Window::isFullscreen() const {
  // SDL's desktop flag contains the plain fullscreen bit, so either mode counts; covering sets
  // neither, hence the separate flag.
  return impl_->covering ||
         (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setEventHandler(std::function<void(const void*)> handler) {
  impl_->handler = std::move(handler);
}

void Window::setFullscreenRequested(std::function<void(bool)> handler) {
  impl_->fullscreenRequested = std::move(handler);
}

void* Window::nativeHandle() const {
  return impl_->window;
}

}  // namespace engine::app
