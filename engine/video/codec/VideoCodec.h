#pragma once
// The face of the FFmpeg encoders' module (libwakerider-video-codec.so), which the game opens
// only when a video is made: linked into the game, FFmpeg's 150-odd libraries would be loaded
// by every run, a headless race or --version too. Both sides are built together from this
// header, so the module's entry point passes C++ types.
#include <cstdint>
#include <span>
#include <string>

#include "engine/video/VideoSettings.h"

namespace engine::video {

class VideoCodec {
 public:
  virtual ~VideoCodec() = default;
  virtual bool addPicture(const uint8_t* rgba, int repeats) = 0;
  virtual bool addSound(std::span<const float> interleaved) = 0;
  virtual bool finish() = 0;
  virtual const std::string& error() const = 0;
  virtual int64_t pictures() const = 0;
};

// The module's one entry point, found by this name: a new codec writing `fd`, or nullptr and
// a reason in *error.
using OpenVideoCodec = VideoCodec* (*)(int fd, Container container, const VideoSettings& settings,
                                       std::string* error);
inline constexpr const char* kOpenVideoCodecSymbol = "wakerider_open_video_codec";

}  // namespace engine::video
