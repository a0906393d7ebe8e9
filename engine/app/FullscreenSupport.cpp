/*
 * Asks the X server, over the window's own display connection, whether a live window manager lists
 * the fullscreen state. Two property readers do the queries and treat a missing or wrongly typed
 * property as no answer. While the manager's check window is read, a temporary error handler turns
 * an X error into a flag.
 */
#include "engine/app/FullscreenSupport.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::app {

namespace {

// A stale manager check window (its manager gone) is a BadWindow error: caught, not fatal.
bool gXError = false;
// Xlib's default handler would end the process; the return value is ignored.
int catchXError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

// The window named by `property` on `window`, or None.
::Window windowProperty(Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = None;
  // Xlib hands back format 32 items as longs, whatever their size on the wire, so the data can be
  // read as a Window.
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return found;
}

bool listsAtom(Display* display, ::Window window, Atom property, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads up to 4096 atoms; one listed further on would not be found.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

bool desktopSupportsFullscreen(void* sdlWindow) {
  SDL_SysWMinfo info;
  // SDL fills in the info only if the caller's version is set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info)) return true;
  if (info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);

  // Errors from earlier requests are delivered here, to the old handler, and cannot be mistaken
  // for a dead manager.
  XSync(display, False);
  gXError = false;
  auto* previous = XSetErrorHandler(catchXError);
  // A live manager's check window names itself; a dead one's is gone or names nothing.
  const ::Window manager = windowProperty(display, root, check);
  const bool live = manager != None && windowProperty(display, manager, check) == manager;
  // Brings in errors still on their way before the flag is read and the old handler returns.
  XSync(display, False);
  const bool alive = live && !gXError;
  XSetErrorHandler(previous);
  return alive && listsAtom(display, root, supported, fullscreen);
}

}  // namespace engine::app
