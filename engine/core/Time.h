#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// The frame clock. Game time is read once per frame; inside a fixed step `deltaTime` is the
// fixed step, as the physics sees it.
struct Time {
  double time = 0.0;             // [Units: s] game time at the start of this frame
  float deltaTime = 0.0f;        // [Units: s] time since the previous frame (capped)
  float frameDeltaTime = 0.0f;   // [Units: s] the frame's own delta, also inside fixed steps
  float fixedDeltaTime = 0.02f;  // [Units: s] [Limit: > 0] physics step
  double fixedTime = 0.0;        // [Units: s] game time of the last fixed step
  float maximumDeltaTime = 1.0f / 3.0f;  // [Units: s] a stall cannot teleport a craft
  int targetFrameRate = 60;              // [Units: 1/s] [Limit: > 0, or -1 for unlimited]
  uint64_t frameCount = 0;  // index of the frame running now (frames completed, between frames)
  // [Units: s] the frame's own seconds (capped) whether or not game time moves: what a paused
  // game's menus count time in
  float realDeltaTime = 0.0f;
  bool inFixedStep = false;
  bool inFrame = false;
  bool paused = false;  // this frame is paused: game time stands still, see Runtime::setPaused

  // The first frame that a wait or delayed call made now may run in: the next one when
  // made during a frame, the coming one when made between frames.
  uint64_t nextFrameIndex() const { return inFrame ? frameCount + 1 : frameCount; }
};

// A window's frame time in whole microseconds: what its clock measured, rounded, so that a
// recording of the frames (a replay) carries each one exactly in a byte or two.
inline int64_t frameMicroseconds(double seconds) {
  return std::llround(seconds * 1e6);
}
inline float frameSecondsOfMicroseconds(int64_t microseconds) {
  return static_cast<float>(static_cast<double>(microseconds) / 1e6);
}

}  // namespace engine
