#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::audio {
namespace {

float fromDb(float db) {
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace

MixLimiter::MixLimiter(int channels, int sampleRate) : MixLimiter(channels, sampleRate, {}) {}

MixLimiter::MixLimiter(int channels, int sampleRate, const Settings& settings)
    : channels_(std::max(1, channels)),
      lookahead_(std::max<std::size_t>(
          1, std::size_t(std::lround(settings.lookaheadSeconds * float(sampleRate))))),
      ceilingDb_(std::min(settings.ceilingDb, 0.0f)),
      kneeDb_(std::max(settings.kneeDb, 0.0f)) {
  assert(sampleRate > 0);
  ceiling_ = fromDb(ceilingDb_);
  kneeStart_ = fromDb(ceilingDb_ - 0.5f * kneeDb_);
  kneeEnd_ = fromDb(ceilingDb_ + 0.5f * kneeDb_);
  releaseStep_ = fromDb(std::max(settings.releaseDbPerSecond, 1e-3f) / float(sampleRate));
  delay_.assign(lookahead_ * std::size_t(channels_), 0.0f);
  minRing_.resize(lookahead_ + 1);
  boxRing_.assign(lookahead_ + 1, 1.0f);
  boxSum_ = double(lookahead_ + 1);
}

// The knee's curve, in dB: out = in below the knee, the ceiling above it, and between them a
// parabola that meets both with the same slope, so the gain never bends suddenly.
float MixLimiter::wantedGain(float peak) const {
  if (peak <= kneeStart_) return 1.0f;
  if (peak >= kneeEnd_ || kneeDb_ <= 0.0f) return ceiling_ / peak;
  const float over = 20.0f * std::log10(peak) - (ceilingDb_ - 0.5f * kneeDb_);
  return fromDb(-over * over / (2.0f * kneeDb_));
}

float MixLimiter::frameGain(float wanted) {
  // Smallest wanted gain of the last L + 1 frames.
  const std::size_t ringSize = minRing_.size();
  while (minCount_ > 0 && minRing_[(minFront_ + minCount_ - 1) % ringSize].gain >= wanted) {
    --minCount_;
  }
  minRing_[(minFront_ + minCount_) % ringSize] = {frame_, wanted};
  ++minCount_;
  while (minRing_[minFront_].frame + lookahead_ < frame_) {
    minFront_ = (minFront_ + 1) % ringSize;
    --minCount_;
  }
  ++frame_;
  const float smallest = minRing_[minFront_].gain;

  // Falls at once to the smallest, rises at the release's rate (never past 1).
  released_ = std::min(smallest, std::min(1.0f, released_ * releaseStep_));

  const float old = boxRing_[boxAt_];
  if (old < 1.0f) --belowOne_;
  if (released_ < 1.0f) ++belowOne_;
  boxSum_ += double(released_) - double(old);
  boxRing_[boxAt_] = released_;
  boxAt_ = (boxAt_ + 1) % boxRing_.size();
  if (belowOne_ == 0) {
    boxSum_ = double(boxRing_.size());
    return 1.0f;
  }
  return float(boxSum_ / double(boxRing_.size()));
}

void MixLimiter::process(std::span<float> interleaved) {
  const std::size_t channels = std::size_t(channels_);
  const std::size_t frames = interleaved.size() / channels;
  for (std::size_t f = 0; f < frames; ++f) {
    float* in = interleaved.data() + f * channels;
    float peak = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) {
      if (!std::isfinite(in[c])) in[c] = 0.0f;  // a broken sample must not mute the mix
      peak = std::max(peak, std::abs(in[c]));
    }
    const float gain = frameGain(wantedGain(peak));
    float* delayed = delay_.data() + delayAt_ * channels;
    for (std::size_t c = 0; c < channels; ++c) {
      const float out = delayed[c] * gain;
      delayed[c] = in[c];
      in[c] = out;
    }
    delayAt_ = (delayAt_ + 1) % lookahead_;
    lastGain_ = gain;
  }
}

}  // namespace engine::audio
