#pragma once
// No window, no GPU: every frame advances game time by the same step, as fast as the CPU
// allows, so that a run is the same every time.
#include "engine/app/AppBackend.h"

namespace engine::app {

class HeadlessBackend : public AppBackend {
 public:
  explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
  bool beginFrame(Runtime&, float& frameSeconds) override {
    frameSeconds = frameSeconds_;
    return true;
  }
  void endFrame(Runtime&) override {}

 private:
  float frameSeconds_;  // [Units: s] [Limit: > 0]
};

}  // namespace engine::app
