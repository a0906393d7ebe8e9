// Sound files on disk, through libsndfile: the one place that reads or writes them. Clips are
// read by AudioClip::load; this writes the generated clips and the --audio-out capture.
#pragma once

#include <span>
#include <string>

struct sf_private_tag;  // libsndfile's handle, kept out of this header

namespace engine::audio {

// The container follows the path's extension: ".flac" FLAC, ".ogg" Ogg Vorbis, anything else
// a 16-bit PCM WAV. Samples are interleaved and clamped to -1..1.
class SoundFileWriter {
 public:
  SoundFileWriter() = default;
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;
  ~SoundFileWriter();

  // channels [Limit: 1..2], sampleRate [Units: Hz] [Limit: > 0]. On failure *error (if given)
  // is one line naming the file.
  bool open(const std::string& path, int channels, int sampleRate, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  // Whole frames only; a partial frame at the end is a caller's bug and is not written.
  bool write(std::span<const float> interleaved);
  // Completes the file (sizes in the header). False if any write or the close failed.
  bool close(std::string* error);
  const std::string& path() const { return path_; }

 private:
  sf_private_tag* file_ = nullptr;
  std::string path_;
  int channels_ = 0;
  bool ok_ = true;
};

// The whole file in one call.
bool writeSoundFile(const std::string& path, std::span<const float> interleaved, int channels,
                    int sampleRate, std::string* error);

}  // namespace engine::audio
