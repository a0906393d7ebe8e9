#pragma once
// Whether the desktop puts a window in fullscreen when asked. Under X11 that is the window
// manager's work, announced on the root window (_NET_SUPPORTING_WM_CHECK naming a live
// window, _NET_SUPPORTED listing _NET_WM_STATE_FULLSCREEN). On a plain X server, or under a
// manager without it, the request is never carried out, yet SDL reports the display's size
// from then on: the game would draw a display-sized picture into the unchanged window, cut
// off. The window then covers the display itself (see Window::setFullscreen).
namespace engine::app {

// `sdlWindow` is an SDL_Window*. True for every video driver but X11 (their fullscreen is the
// driver's own) and when the window system cannot be asked.
bool desktopSupportsFullscreen(void* sdlWindow);

}  // namespace engine::app
