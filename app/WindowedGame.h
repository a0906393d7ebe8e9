#pragma once
// Windowed play: the window, the renderer with the HUD drawn over it, and input from SDL.
#include <functional>

#include "app/Options.h"

namespace engine {
class Runtime;
}
namespace engine::video {
class VideoExport;
}

namespace app {

// Runs until the window closes, the screenshot is taken or `runOver` (asked after every
// frame, if set) says so. Returns the exit code. With `video` (started) the run is drawn in a
// hidden window of exactly --width x --height, 1/60 s of game time per frame, into the video.
int runWindowedGame(engine::Runtime& runtime, const Options& options,
                    std::function<bool()> runOver = {},
                    engine::video::VideoExport* video = nullptr);

}  // namespace app
