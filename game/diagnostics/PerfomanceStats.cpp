/*
 * Keeps a sliding window of wall-clock frame times and turns it into the label's text. Creation
 * fills in only those counters and the clock that nobody set beforehand. Each update then puts the
 * newest time in front, drops the oldest beyond the limit and passes the window to the static
 * formatter.
 */
#include "game/diagnostics/PerfomanceStats.h"

#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Time.h"
#include "engine/render/GpuMemory.h"
#include "engine/ui/Text.h"

namespace Utilities {

std::string PerfomanceStats::Lines(std::span<const float> samples, uint64_t allocated,
                                   uint64_t graphics) {
  using engine::format::formatCustom;
  using engine::format::substitute;
  double mean = 0.0;
  // Dividing inside the loop means an empty window never divides by zero and leaves the mean at 0.
  // Samples of 0.01 and 0.03 s add 0.005 + 0.015 = 0.02 s: 20 ms, 50 fps.
  for (const float s : samples)
    mean += static_cast<double>(s) / static_cast<double>(samples.size());
  // A frame that took no time (a paused clock) has no rate: 0 instead of infinity.
  const double fps = mean > 0.0 ? 1.0 / mean : 0.0;
  std::string out = substitute("Total time:{0}ms fps:{1}\n",
                               {formatCustom(mean * 1000.0, "00.00"), formatCustom(fps, "###.00")});
  out += substitute("Total Memory:{0}Mbs\n",
                    {formatCustom(static_cast<double>(allocated) / 1'000'000.0, "##.00")});
  out += substitute("GPU Memory:{0}Mbs\n",
                    {formatCustom(static_cast<double>(graphics) / 1'000'000.0, "##.00")});
  return out;
}

void PerfomanceStats::onCreate() {
  // One more than kept: the newest goes in before the oldest goes out, without reallocating.
  samples.reserve(static_cast<size_t>(totalSamples) + 1);
  if (!allocatedMemory) allocatedMemory = engine::processAllocatedBytes;
  if (!graphicsMemory) graphicsMemory = engine::render::gpuBytesAllocated;
  if (!wallClock) {
    wallClock = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  }
}

void PerfomanceStats::onUpdate() {
  const double now = wallClock();
  samples.insert(samples.begin(), _lastClock < 0.0 ? time().realDeltaTime
                                                   : static_cast<float>(now - _lastClock));
  _lastClock = now;
  if (samples.size() > static_cast<size_t>(totalSamples)) samples.pop_back();
  // Sampling comes before this return, so a label assigned later starts with the history already
  // gathered.
  if (!frametimeDisplay) return;
  frametimeDisplay->text = Lines(samples, allocatedMemory ? allocatedMemory() : 0,
                                 graphicsMemory ? graphicsMemory() : 0);
}

}  // namespace Utilities
