#pragma once
// Before a windowed run: is there a display, and does its GL driver give an OpenGL 3.3
// context? Asked in a child process, because a broken driver may print pages of its own and
// end the process that asks (the X library's default error handler exits).
#include <string>

namespace app {

// True when a window can be opened. Otherwise false and one line in `error`. Without a
// display SDL would quietly fall back to an invisible offscreen window: that counts as no
// display unless SDL_VIDEODRIVER asks for it. Call before any thread is started.
bool checkDisplay(std::string& error);

}  // namespace app
