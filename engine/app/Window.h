#pragma once
// The game window with its OpenGL 3.3 core context (SDL2 underneath, hidden behind a pimpl
// so that no SDL type reaches the headers game code sees). Resizable, high-DPI aware;
// F11 and Alt+Enter toggle fullscreen, which fills the window's display also where no window
// manager does fullscreen (a plain X server); every SDL event is also handed to the event
// handler.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine::app {

struct WindowOptions {
  std::string title = "Wake Rider";
  int width = 1280;  // [Units: window points] [Limit: >= 1]
  int height = 720;  // [Units: window points] [Limit: >= 1]
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;    // falls back silently where the driver refuses
  bool hidden = false;  // tests and benchmarks
};

class Window {
 public:
  // nullptr and a one-line reason in `error` when no window or no OpenGL 3.3 context can be
  // had (no display, or a driver that is too old).
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events: close requests, the fullscreen keys, resizes. Each event is also
  // passed (as a `const SDL_Event*`) to the handler. False once the window should close.
  bool pollEvents();
  bool closeRequested() const;
  void swapBuffers();

  glm::ivec2 drawableSize() const;  // [Units: px] what GL renders into
  glm::ivec2 windowSize() const;    // [Units: window points]
  bool vsyncActive() const;

  // The desktop's own fullscreen where it has one; else the window loses its border and
  // covers its display, and going back restores its size and place. Either way the window
  // really is the size it reports, so the picture and the HUD follow it.
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  bool isFullscreen() const;

  // `sdlEvent` points to an SDL_Event; the SDL input bridge takes it from there.
  void setEventHandler(std::function<void(const void* sdlEvent)> handler);
  // Told when the player asks for fullscreen or back with F11 or Alt+Enter (not when
  // setFullscreen is called), with what they ask for. With a handler the change is its to
  // make (whoever keeps the choice calls setFullscreen); without one the window toggles.
  void setFullscreenRequested(std::function<void(bool fullscreen)> handler);
  // The SDL_Window, for the app layer that links SDL itself (the input bridge).
  void* nativeHandle() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::app
