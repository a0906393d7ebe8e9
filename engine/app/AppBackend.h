#pragma once
// What drives the frame loop: where frame time comes from and what happens around a frame
// (events and presenting for a window, nothing for a headless run).
namespace engine {
class Runtime;
}

namespace engine::app {

class AppBackend {
 public:
  virtual ~AppBackend() = default;
  // Before a frame: false stops the loop. Sets the frame's time step.
  virtual bool beginFrame(Runtime& runtime, float& frameSeconds) = 0;
  virtual void endFrame(Runtime& runtime) = 0;
};

}  // namespace engine::app
