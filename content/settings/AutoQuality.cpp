/*
 * Searches downwards for a level that holds, then watches races for a slow run. Probing and race
 * watching exclude each other through decided_: probeFrame works before it is set, raceFrame
 * after. A slow race only sets pending_, which betweenRaces turns into a single step down.
 */
#include "content/settings/AutoQuality.h"

#include <algorithm>
#include <cstddef>

namespace content {

AutoQuality::AutoQuality(int levels, int level, bool decided)
    : levels_(std::max(levels, 1)), level_(std::clamp(level, 0, levels_ - 1)), decided_(decided) {
  probe_.reserve(kProbeFrames);
}

AutoQuality::AutoQuality(int levels) : AutoQuality(levels, levels - 1, levels <= 1) {}

AutoQuality AutoQuality::kept(int levels, int level) {
  return AutoQuality(levels, level, true);
}

bool AutoQuality::probeFrame(double seconds) {
  if (decided_) return false;
  if (warmup_ > 0) {
    --warmup_;
    return false;
  }
  probe_.push_back(seconds);
  if (static_cast<int>(probe_.size()) < kProbeFrames) return false;
  // Index 0.8 * 29 = 23.2, cut to 23: the 24th fastest of 30 frames decides, so up to six slower
  // ones are tolerated.
  const auto at = probe_.begin() + static_cast<std::ptrdiff_t>(kHoldPercentile * (kProbeFrames - 1));
  std::nth_element(probe_.begin(), at, probe_.end());
  const bool holds = *at <= kHoldSeconds;
  probe_.clear();
  warmup_ = kWarmupFrames;
  if (holds || level_ == 0) {
    decided_ = true;
    return true;  // the level stays, but it is now the choice
  }
  --level_;
  return true;
}

void AutoQuality::interrupt() {
  warmup_ = kWarmupFrames;
  probe_.clear();
  windowSeconds_ = 0.0;
  windowFrames_ = 0;
  slowSeconds_ = 0.0;
}

void AutoQuality::raceFrame(double seconds) {
  if (!decided_ || steppedDown_ || pending_ || level_ == 0) return;
  windowSeconds_ += seconds;
  ++windowFrames_;
  if (windowSeconds_ < kRateWindowSeconds) return;
  const bool slow = windowFrames_ < kSlowFramesPerSecond * windowSeconds_;
  // One window at an acceptable rate clears the whole run; slow windows must follow each other to
  // add up.
  slowSeconds_ = slow ? slowSeconds_ + windowSeconds_ : 0.0;
  windowSeconds_ = 0.0;
  windowFrames_ = 0;
  if (slowSeconds_ >= kSlowSeconds) pending_ = true;
}

bool AutoQuality::betweenRaces() {
  interrupt();
  if (!pending_) return false;
  pending_ = false;
  steppedDown_ = true;
  --level_;
  return true;
}

}  // namespace content
