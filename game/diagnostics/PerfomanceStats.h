#pragma once
// The developers' performance overlay: every frame it writes three lines into its label, the
// mean frame time and frame rate over the last 250 frames, the heap memory the process holds
// and the memory the renderer holds on the graphics card:
//
//   Total time:16.67ms fps:60.00
//   Total Memory:84.21Mbs
//   GPU Memory:31.05Mbs
//
// ("Mbs" are millions of bytes.) The frame times are the wall clock's, not game time's: a
// run that steps game time by a fixed 1/60 s (a screenshot run) still shows how long its
// frames really took. Nothing calls it; a scene or the app places it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Utilities {

class PerfomanceStats : public engine::Component {
 public:
  engine::ui::Text* frametimeDisplay = nullptr;  // scene value: where the figures go

  // Where the two memory figures come from [Units: bytes]: the process's heap and the
  // renderer's GPU ledger unless a test or a tool puts other counters here.
  std::function<uint64_t()> allocatedMemory;
  std::function<uint64_t()> graphicsMemory;
  // [Units: s] a steady clock (the process's own unless a test puts another here), read once
  // per frame: each frame's time is its step (the first frame, with no step yet, counts the
  // runtime's own frame time).
  std::function<double()> wallClock;

  // The three lines for frame times `samples` [Units: s] (any order; empty or all zero
  // reads as 0 ms and 0 fps), `allocated` and `graphics` bytes.
  static std::string Lines(std::span<const float> samples, uint64_t allocated, uint64_t graphics);

  size_t sampleCount() const { return samples.size(); }

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  std::vector<float> samples;  // [Units: s] newest first, at most totalSamples
  int totalSamples = 250;      // [Limit: >= 1] frame times kept
  double _lastClock = -1.0;    // [Units: s] the wall clock at the previous frame, < 0 before
};

}  // namespace Utilities
