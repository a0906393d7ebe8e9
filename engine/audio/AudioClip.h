// Decoded sound data: what a sound file or a synthesiser hands to the audio service.
#pragma once

#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
 public:
  AudioClip() = default;

  // Loads a WAV (PCM or float, any common bit depth), FLAC or Ogg Vorbis file, mono or
  // stereo. Anything else, or a damaged or truncated file, returns an empty clip and sets
  // *error (if given) to one line naming the file. The clip's name is the file stem
  // ("engine_loop" for ".../engine_loop.ogg").
  static AudioClip load(const std::string& path, std::string* error);
  // The same checks of the file's header, but no samples are decoded: a clip that knows its
  // length and format and holds no sound, for outputs that play nothing (headless, muted).
  static AudioClip describe(const std::string& path, std::string* error);

  // Interleaved samples in -1..1. Returns an empty clip if channels is not 1 or 2, the rate is
  // not positive or the sample count is not a whole number of frames.
  static AudioClip fromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                               std::string name = {});

  const std::vector<float>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  const std::string& name() const { return name_; }
  std::size_t frames() const { return frames_; }
  double duration() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }
  bool empty() const { return frames_ == 0; }
  bool hasSamples() const { return !samples_.empty(); }  // false for a described clip

 private:
  static AudioClip open(const std::string& path, bool decode, std::string* error);

  std::vector<float> samples_;
  std::size_t frames_ = 0;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::string name_;
};

}  // namespace engine::audio
