#pragma once
// One video file being written: FFmpeg's encoders and muxer behind a private implementation
// (no FFmpeg type in this header), in a module of their own that the first open() loads. Pictures go in as RGBA rows top to bottom, each one the
// next 1/60 s of the video; sound goes in as interleaved stereo float at 48 kHz from the
// video's start. The file is written through a descriptor the caller opened, so that every
// write is checked (a full disk is an error, not a short file). Not thread-safe: one thread
// at a time (VideoExport hands it from job to job).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/video/VideoSettings.h"

namespace engine::video {

class VideoEncoder {
 public:
  // nullptr and a reason in *error when an encoder or the muxer cannot be set up. `fd` is an
  // open, writable, seekable file; the encoder writes it but does not close it.
  static std::unique_ptr<VideoEncoder> open(int fd, Container container,
                                            const VideoSettings& settings, std::string* error);
  // A program that does not sit beside the encoders' module (a test) names it before the
  // first open().
  static void useCodecModule(std::string path);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // `rgba` holds width x height x 4 bytes; the picture is shown `repeats` times.
  bool addPicture(const uint8_t* rgba, int repeats);
  bool addSound(std::span<const float> interleaved);
  // Flushes the encoders and completes the file (the last partial sound frame included).
  bool finish();
  // The first failure's reason; empty while all went well.
  const std::string& error() const;
  int64_t pictures() const;

 private:
  struct Impl;
  explicit VideoEncoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::video
