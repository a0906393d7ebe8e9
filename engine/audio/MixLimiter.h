// A look-ahead peak limiter with a soft knee, for the whole mixed output: a kick and a landing
// splash that land together would otherwise add up past full scale and clip. Below the knee
// the mix passes through untouched, sample for sample; above it the gain eases down so that
// no sample leaves above the ceiling, and comes back at a steady rate once the peak is gone.
//
// How the ceiling is kept: each frame asks for the gain that brings its loudest channel onto
// the knee's curve; the gain applied to a frame is the mean, over the look-ahead window, of
// the smallest asked-for gains of windows that all contain that frame, so it is never above
// what the frame asked for, and it moves over the window's length instead of in one step.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine::audio {

class MixLimiter {
 public:
  struct Settings {
    float ceilingDb = -1.5f;  // [Units: dBFS] [Limit: < 0] no output sample goes above this
    // [Units: dB] [Limit: >= 0] the knee spans this much around the ceiling: the gain starts
    // to ease down half of it below the ceiling (0 is a hard knee)
    float kneeDb = 4.0f;
    float lookaheadSeconds = 0.003f;   // [Units: s] [Limit: > 0] the delay, and the attack time
    float releaseDbPerSecond = 24.0f;  // [Units: dB/s] [Limit: > 0] how fast the gain returns
  };

  // channels [Limit: >= 1], sampleRate [Units: Hz] [Limit: > 0].
  MixLimiter(int channels, int sampleRate);
  MixLimiter(int channels, int sampleRate, const Settings& settings);

  // Limits interleaved frames in place (whole frames only). The output runs latencyFrames()
  // behind the input: the very first frames out are the delay line's silence.
  void process(std::span<float> interleaved);

  std::size_t latencyFrames() const { return lookahead_; }
  // [Units: linear] the loudest sample that can come out, and the loudest left untouched
  float ceiling() const { return ceiling_; }
  float kneeStart() const { return kneeStart_; }
  // [Units: linear] the gain applied to the last frame out: 1 while nothing is limited
  float gain() const { return lastGain_; }

 private:
  float wantedGain(float peak) const;
  float frameGain(float wanted);

  int channels_;
  std::size_t lookahead_;  // L: frames of delay; the windows hold L + 1 frames
  float ceiling_, kneeStart_, kneeEnd_, ceilingDb_, kneeDb_;
  float releaseStep_;  // per-frame gain factor of the release

  std::vector<float> delay_;  // L frames, interleaved, oldest at delayAt_
  std::size_t delayAt_ = 0;

  // Sliding minimum of the wanted gains over the last L + 1 frames: a ring of (frame, gain)
  // pairs with increasing gains from front to back.
  struct Entry {
    std::size_t frame;
    float gain;
  };
  std::vector<Entry> minRing_;
  std::size_t minFront_ = 0, minCount_ = 0;
  std::size_t frame_ = 0;

  float released_ = 1.0f;  // the minimum after the release's slope
  // Box mean of the released gains over the last L + 1 frames; `belowOne_` counts the ring's
  // gains under 1, so a mix that is not limited gets exactly 1 (the sum cannot drift there).
  std::vector<float> boxRing_;
  std::size_t boxAt_ = 0, belowOne_ = 0;
  double boxSum_ = 0.0;
  float lastGain_ = 1.0f;
};

}  // namespace engine::audio
