#pragma once
// The frame loop: asks the backend for each frame's time step and runs the runtime's frame,
// until the runtime is asked to quit, the backend stops, or `maxFrames` have run.
#include <cstdint>

namespace engine {
class Runtime;
}

namespace engine::app {

class AppBackend;

class AppLoop {
 public:
  // Returns the number of frames run. maxFrames < 0: no limit.
  static int64_t run(Runtime& runtime, AppBackend& backend, int64_t maxFrames = -1);
};

}  // namespace engine::app
