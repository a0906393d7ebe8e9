#pragma once
// Windowed play: the window, the renderer with the HUD drawn over it, and input from SDL.
#include <functional>

#include "app/Options.h"

namespace engine {
class Runtime;
}

namespace app {

// Runs until the window closes, the screenshot is taken or `runOver` (asked after every
// frame, if set) says so. Returns the exit code.
int runWindowedGame(engine::Runtime& runtime, const Options& options,
                    std::function<bool()> runOver = {});

}  // namespace app
