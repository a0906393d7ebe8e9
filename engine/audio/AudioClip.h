// Decoded sound data: what a sound file or a synthesiser hands to the audio service.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sf_private_tag;  // libsndfile's handle and stream format, kept out of this header
struct SF_INFO;

namespace engine::audio {

class AudioClip {
 public:
  AudioClip() = default;

  // Limits of a file's clip, checked against its header before anything is decoded, so that
  // no file can take more than about 230 MB or a few seconds to read.
  // [Units: Hz] from telephone speech to studio masters; a rate outside is a broken header.
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;
  // [Units: s] far beyond any effect or music loop of the game.
  static constexpr int kMaxSeconds = 10 * 60;
  // [Units: samples, over all channels] 10 minutes of 48 kHz stereo.
  static constexpr std::int64_t kMaxSamples = std::int64_t{kMaxSeconds} * 48000 * 2;

  // Loads a WAV (PCM or float, any common bit depth), FLAC or Ogg Vorbis file, mono or
  // stereo. Anything else, or a damaged or truncated file, returns an empty clip and sets
  // *error (if given) to one line naming the file. The clip's name is the file stem
  // ("engine_loop" for ".../engine_loop.ogg"). Samples beyond full scale are held at -1..1
  // and samples that are not numbers play as silence; either sets *warning (if given) to one
  // line naming the file, else *warning is left empty.
  static AudioClip load(const std::string& path, std::string* error,
                        std::string* warning = nullptr);
  // A clip that knows its length and format and holds no sound, for outputs that play nothing
  // (headless, muted), with the same verdict and warning as load(): a file that could hide a
  // fault until decoded (compressed or float) is decoded block by block and let go; plain
  // integer PCM in a WAV, whose length the header and file size settle, is not.
  static AudioClip describe(const std::string& path, std::string* error,
                            std::string* warning = nullptr);
  // load() for a file's bytes in memory; `name` names the clip and its messages.
  static AudioClip decode(std::span<const unsigned char> bytes, const std::string& name,
                          std::string* error, std::string* warning = nullptr);

  // Interleaved samples in -1..1. Returns an empty clip if channels is not 1 or 2, the rate is
  // not positive or the sample count is not a whole number of frames (no other limit: the
  // game's own synthesised clips come this way).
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
  static AudioClip open(const std::string& path, bool decode, std::string* error,
                        std::string* warning);
  // Everything after the container opened; `label` names the source in messages.
  static AudioClip read(sf_private_tag* file, const SF_INFO& info, const std::string& label,
                        std::string name, bool decode, std::string* error, std::string* warning);

  std::vector<float> samples_;
  std::size_t frames_ = 0;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::string name_;
};

}  // namespace engine::audio
