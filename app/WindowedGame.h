#pragma once
// Windowed play: the window, the renderer with the HUD drawn over it, and input from SDL.
#include "app/Options.h"

namespace engine {
class Runtime;
}

namespace app {

// Runs until the window closes (or the screenshot is taken). Returns the exit code.
int runWindowedGame(engine::Runtime& runtime, const Options& options);

}  // namespace app
